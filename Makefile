# make run: install what is missing, build and start the clock.
# make test: install what is missing, build and run every test.
# make package: the .deb, in build/.
.PHONY: deps build run test sanitize package bench fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/ui/mirtel

# The unit and Qt tests run a second time under AddressSanitizer and UndefinedBehaviorSanitizer,
# in their own build folder; the end-to-end scripts run once, in the plain build.
test: build sanitize
	ctest --preset default
	ctest --preset sanitize

sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize

package: build
	cd build && cpack

bench: build
	bash scripts/run-benchmarks.sh

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	bash scripts/run-fuzzers.sh

clean:
	rm -rf build build-fuzz build-sanitize
