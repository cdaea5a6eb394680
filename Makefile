# make run: install what is missing, build and start the clock.
# make test: install what is missing, build and run every test.
# make package: the .deb, in build/.
.PHONY: deps build run test package bench fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/ui/mirtel

test: build
	ctest --preset default

package: build
	cd build && cpack

bench: build
	bash scripts/run-benchmarks.sh

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	bash scripts/run-fuzzers.sh

clean:
	rm -rf build build-fuzz
