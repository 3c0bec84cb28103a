# The front door: `make run` plays, `make test` runs every test; both install what is missing first.
# `make sanitize` runs every test built with the address and undefined-behaviour sanitizers, and
# `make fuzz` runs each fuzz target for FUZZ_SECONDS. `make levels-report` checks the level table
# and prints its figures, and redraws the pictures in docs/ and the export of the levels;
# `make levels-check` regenerates the table and compares it with the committed one. `make bench`
# times the view's painting and the program's start-up against their floors (see the README).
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

.PHONY: deps build run test bench sanitize fuzz levels-report levels-export levels-check clean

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

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
