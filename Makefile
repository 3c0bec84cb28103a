# The front door: `make run` plays, `make test` runs every test; both install what is missing first.
# `make sanitize` runs every test built with the address and undefined-behaviour sanitizers, and
# `make fuzz` runs each fuzz target for FUZZ_SECONDS. `make levels-report` checks the level table
# and prints its figures, and redraws the pictures in docs/ and the export of the levels;
# `make levels-check` regenerates the table and compares it with the committed one. `make bench`
# times the view's painting and the program's start-up against their floors (see the README).
# `make references` draws the screen tests' reference pictures again.
# `make install PREFIX=...` installs the game (`PREFIX=~/.local` for one player), `make package`
# builds its Debian package, `make package-test` checks and plays the package, and
# `make package-reproducible` builds it twice to compare the bytes. `make pictures` redraws the
# README's picture of the window. `make test-on RELEASE=trixie` (or sid, bookworm) runs `make test`
# and `make package-test` from a clean clone in a throwaway root of that Debian release (as root).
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

.PHONY: deps build run test bench sanitize fuzz references levels-report levels-export levels-check clean
.PHONY: install uninstall package-build package package-test package-reproducible pictures test-on

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/kestrolan

test: build
	cd $(BUILD_DIR) && ctest -j $(JOBS) --output-on-failure

# Benchmarks, not tests: nothing here passes or fails by a duration.
bench: build
	./$(BUILD_DIR)/bench/kestrolan_bench

# The build runs test programs too, to list their tests: they run under the same options.
sanitize: deps
	@cmake --preset sanitize -B $(SANITIZE_DIR) >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest -j $(JOBS) --output-on-failure

fuzz: deps
	@cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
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
install: build
	cmake --install $(BUILD_DIR) --prefix "$(INSTALL_PREFIX)"
	cp $(BUILD_DIR)/install_manifest.txt $(INSTALLED_FILES)

# Removes what the last make install from this build folder put in place; the player's progress
# stays.
uninstall:
	@test -f $(INSTALLED_FILES) || { echo "nothing was installed from $(BUILD_DIR)"; exit 1; }
	xargs -d '\n' rm -f -- < $(INSTALLED_FILES)
	rm $(INSTALLED_FILES)

# The package is built in a folder of its own, laid out as Debian's are (/usr, games in
# /usr/games) with Debian's build flags, hardening included. Paths of the source and build
# folders are mapped to fixed names so that the bytes do not depend on where it is built; the
# package's dates come from the last commit.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# Only what the package holds is built: its install does not wait for every target.
PACKAGE_FLAGS = -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
	-DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DKESTROLAN_PACKAGE_TESTS=ON \
	"-DCMAKE_CXX_FLAGS=$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS) \
		-ffile-prefix-map=$(CURDIR)=. -ffile-prefix-map=$(abspath $(PACKAGE_DIR))=build" \
	"-DCMAKE_EXE_LINKER_FLAGS=$$($(DEB_FLAGS) LDFLAGS)"
package-build: deps
	@cmake -S . -B $(PACKAGE_DIR) $(PACKAGE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_DIR) -j $(JOBS) --target kestrolan desktop_data

package: package-build
	cd $(PACKAGE_DIR) && cpack

# Makes the package again, runs lintian on it, and plays it unpacked as a player who may not
# write the program's folder.
package-test: package-build
	cd $(PACKAGE_DIR) && ctest -L package -j $(JOBS) --output-on-failure

# Two packages built from scratch one after the other must be the same bytes.
package-reproducible: deps
	rm -rf $(BUILD_DIR)-repro-1 $(BUILD_DIR)-repro-2
	$(MAKE) --no-print-directory package PACKAGE_DIR=$(BUILD_DIR)-repro-1 >/dev/null
	$(MAKE) --no-print-directory package PACKAGE_DIR=$(BUILD_DIR)-repro-2 >/dev/null
	cd $(BUILD_DIR)-repro-1 && sha256sum *.deb
	cmp $(BUILD_DIR)-repro-1/*.deb $(BUILD_DIR)-repro-2/*.deb
	@echo "both builds gave the same package"

# The README's picture: the game's own window at its title screen and in play.
pictures: build
	./$(BUILD_DIR)/kestrolan-pictures window $(CURDIR)/docs/window.png

# The committed HEAD as a new user of RELEASE gets it: a root made from Debian's registry, whose
# bare copy is cached, and which is removed with its mounts afterwards.
test-on:
	@test -n "$(RELEASE)" || { echo "usage: make test-on RELEASE=trixie (or sid, bookworm)"; exit 2; }
	bash scripts/test-on $(RELEASE)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(PACKAGE_DIR) $(BUILD_DIR)-repro-1 $(BUILD_DIR)-repro-2
