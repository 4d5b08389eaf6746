# The two set-up commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps play test check bench dev asan release clean screenshots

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

# The README's gallery: docs/screenshots/*.png through the game's screenshot runner.
screenshots: release
	python3 scripts/screenshots --hushtown build/release/hushtown

clean:
	rm -rf build
