# The front door: `make run` plays, `make test` runs every test; each installs first what it needs
# and is missing (make run only what building and playing need).
# `make sanitize` runs every test built with the address and undefined-behaviour sanitizers, and
# `make fuzz` runs each fuzz target for FUZZ_SECONDS. `make levels-report` checks the level table
# and prints its figures, and redraws the pictures in docs/ and the export of the levels;
# `make levels-check` regenerates the table and compares it with the committed one. `make bench`
# times the view's painting and the program's start-up against their floors (docs/BENCHMARKS.md).
# `make references` draws the screen tests' reference pictures again.
# `make install PREFIX=...` installs the game (`PREFIX=~/.local` for one player), `make package`
# builds its Debian package, `make package-test` checks and plays the package,
# `make package-autopkgtest` runs its autopkgtest here (as root, in a throwaway root), and
# `make package-reproducible` builds it from the checkout and from a source archive to compare
# the bytes. `make pictures` redraws the README's picture of the window. `make test-on
# RELEASE=trixie` (or sid, bookworm; ARCH=i386, arm64, ... for another architecture) runs
# `make test`, `make package-test` and `make package-autopkgtest` from a clean clone in a
# throwaway root of that Debian release (as root).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# Any report ends the test that made it; the suppressions name leaks of the system's libraries,
# and say nothing when used, since tests read what programs write to stderr.
# Random play takes shorter walks: the sanitizers make each step dear.
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/robust/lsan-suppressions.txt:print_suppressions=0 \
	KESTROLAN_RANDOM_STEPS=500

PREFIX ?= /usr/local
PACKAGE_DIR ?= build-package

.PHONY: deps build game run test bench sanitize fuzz references levels-report levels-export levels-check clean
.PHONY: install uninstall package package-test package-autopkgtest package-reproducible pictures
.PHONY: test-on

# What building and testing the game need, and playing it (scripts/install-deps lists them).
deps:
	@bash scripts/install-deps build test run

build: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what playing and installing need: the game and its install's files, built without the
# tests, whose tools a player need not have. A build folder that make test has configured keeps
# its tests, and make test turns them on again in one that this configured.
game:
	@bash scripts/install-deps build run
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) \
		$(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target kestrolan desktop_data

run: game
	./$(BUILD_DIR)/kestrolan

test: build
	cd $(BUILD_DIR) && ctest -j $(JOBS) --output-on-failure

# Benchmarks, not tests: nothing here passes or fails by a duration.
bench: build
	./$(BUILD_DIR)/bench/kestrolan_bench

# The build runs test programs too, to list their tests: they run under the same options.
sanitize: deps
	@bash scripts/install-deps sanitize
	@cmake --preset sanitize -B $(SANITIZE_DIR) >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest -j $(JOBS) --output-on-failure

fuzz: deps
	@bash scripts/install-deps sanitize
	@cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@bash fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

# The pictures that the screen tests compare the status line and the title screen with, drawn
# again by the game's own suite into tests/game/reference. Look at each one that changed (git
# status lists them) before committing it: from then on it is what the screens must show.
references: build
	rm -f tests/game/reference/*.png
	KESTROLAN_SOURCE_DIR=$(CURDIR) KESTROLAN_WRITE_REFERENCES=1 \
		./$(BUILD_DIR)/tests/game/game_tests --gtest_brief=1

# One row per level, judged by its best known solution, and the table's figures; then the sheet of
# all start positions and the chart of the difficulty figure, and the export.
levels-report: build
	./$(BUILD_DIR)/kestrolan-generator --check --figures $(abspath $(BUILD_DIR))/difficulty.txt
	./$(BUILD_DIR)/kestrolan-pictures sheet $(CURDIR)/docs/levels.png
	./$(BUILD_DIR)/kestrolan-pictures chart $(abspath $(BUILD_DIR))/difficulty.txt \
		$(CURDIR)/docs/difficulty.png \
		"Difficulty per level: (box lines + 3 x returns) per box of the best known solution"
	$(EXPORT_LEVELS)

# Draws the whole table again in the build tree: it must come out byte for byte as committed.
levels-check: build
	cmake -DGENERATOR=$(abspath $(BUILD_DIR))/kestrolan-generator -DSOURCE_DIR=$(CURDIR) \
		-DWORK_DIR=$(abspath $(BUILD_DIR))/generator-check -P tools/generator/RegenerateTable.cmake
	@echo "the regenerated table and solutions are the committed ones"

# The levels with their shipped solutions in the common plain-text notation, for other programs.
EXPORT_LEVELS = ./$(BUILD_DIR)/tools/solver/kestrolan-solver --no-search \
	--export $(CURDIR)/levels/kestrolan-levels.txt | tail -n 1
levels-export: build
	$(EXPORT_LEVELS)

# A leading ~ stands for the home folder even where the shell left it as it is. The list of what
# was installed is kept apart from CMake's own, which every later install (the tests' too)
# overwrites.
INSTALL_PREFIX = $(patsubst ~%,$(HOME)%,$(PREFIX))
INSTALLED_FILES = $(BUILD_DIR)/installed-files.txt
install: game
	cmake --install $(BUILD_DIR) --prefix "$(INSTALL_PREFIX)"
	cp $(BUILD_DIR)/install_manifest.txt $(INSTALLED_FILES)

# Removes what the last make install from this build folder put in place; the player's progress
# stays.
uninstall:
	@test -f $(INSTALLED_FILES) || { echo "nothing was installed from $(BUILD_DIR)"; exit 1; }
	xargs -d '\n' rm -f -- < $(INSTALLED_FILES)
	rm $(INSTALLED_FILES)

# The Debian package, built as a distribution builds it: debian/'s source package made of this
# tree, then the binary package from that (scripts/build-package), with the tests that need no
# display run during the build unless DEB_BUILD_OPTIONS holds nocheck. Its dates are the last
# commit's, so that the same commit gives the same bytes from a checkout or a source archive.
# Options given from outside (nocheck, say) keep the build parallel unless they say otherwise.
override DEB_BUILD_OPTIONS := $(strip $(DEB_BUILD_OPTIONS) \
	$(if $(findstring parallel=,$(DEB_BUILD_OPTIONS)),,parallel=$(JOBS)))
package:
	@DEB_BUILD_OPTIONS="$(DEB_BUILD_OPTIONS)" bash scripts/install-deps package
	rm -rf $(PACKAGE_DIR)
	DEB_BUILD_OPTIONS="$(DEB_BUILD_OPTIONS)" bash scripts/build-package $(PACKAGE_DIR)

# Runs lintian on the package, and plays it unpacked as a player who may write the program's
# folder, as root may write /usr/games: its record must go to the player's data folder all the same.
# Then builds and installs the game as another system's packager would, without debian/.
package-test: package
	@bash scripts/install-deps package-test
	bash tests/package/lintian-check $(PACKAGE_DIR)
	bash tests/package/play-unpacked $(PACKAGE_DIR) levels/solutions.txt
	bash tests/package/build-without-debian $(PACKAGE_DIR)-plain $(JOBS)

# The package's own test (debian/tests: level 1 played from the installed package) under
# autopkgtest's runner with the null testbed, as root: it installs the package and what the test
# needs on this machine, so run it in a throwaway root, or where they may stay.
package-autopkgtest: package
	@bash scripts/install-deps autopkgtest
	autopkgtest --output-dir=$(PACKAGE_DIR)/autopkgtest $(PACKAGE_DIR)/kestrolan_*.dsc \
		$(PACKAGE_DIR)/kestrolan_*.deb -- null

# The package made from this checkout and from `git archive` of its commit, in different folders
# and without the tests: the two must be the same bytes.
package-reproducible:
	@bash scripts/install-deps package package-test
	bash tests/package/same-from-archive $(BUILD_DIR)-repro

# The README's picture: the game's own window at its title screen and in play.
pictures: build
	./$(BUILD_DIR)/kestrolan-pictures window $(CURDIR)/docs/window.png

# The committed HEAD as a new user of RELEASE on ARCH (by default this machine's) gets it: a root
# made from Debian's registry, whose bare copy is cached, and which is removed with its mounts
# afterwards; an architecture this machine cannot run is emulated (scripts/test-on says how).
test-on:
	@test -n "$(RELEASE)" || \
		{ echo "usage: make test-on RELEASE=trixie (or sid, bookworm) [ARCH=i386]"; exit 2; }
	@bash scripts/install-deps test-on
	JOBS=$(JOBS) bash scripts/test-on $(RELEASE) $(ARCH)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(PACKAGE_DIR) $(PACKAGE_DIR)-plain \
		$(BUILD_DIR)-repro
