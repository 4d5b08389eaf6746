# The two set-up commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps play test check bench dev asan release clean screenshots soak

deps:
	bash scripts/install-deps

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: release
	bash scripts/play

dev asan: deps
	cmake --preset $@
	cmake --build --preset $@ -j $(JOBS)

# What the compiler does not catch: includes that point up the layers, and
# files that clang-format would change. Cheap, so it runs before the builds.
check:
	python3 tools/check_tree.py

test: deps
	$(MAKE) check
	$(MAKE) dev asan
	python3 scripts/run-tests dev
	python3 scripts/run-tests asan

bench: release
	./build/release/hushtown-bench

# The long soak in the asan build: two hours of game clock of random play, then the game
# killed at 100 random moments and continued. SEED picks another random player.
SEED ?= 1
soak: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target hushtown test_scenarios hushtown_data hushtown_sounds
	dir=$$(mktemp -d) && echo "soak: the player's folder is $$dir" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  ./build/asan/hushtown --headless --soak --seconds 7200 --seed $(SEED) --data-dir $$dir && \
	  rm -rf $$dir
	HUSHTOWN_SOAK_KILLS=100 ./build/asan/tests/test_scenarios --gtest_filter='SoakKill.*'

# The README's gallery: docs/screenshots/*.png through the game's screenshot runner.
screenshots: release
	python3 scripts/screenshots --hushtown build/release/hushtown

clean:
	rm -rf build
