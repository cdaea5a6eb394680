# make run: install what building and running need, build and start the clock.
# make test: install what the tests need as well (the Windows list through make windows), build
# and run every test.
# make package: the .deb, in build/.
# make windows: the Windows programs and their tests, cross-compiled into build-windows/.
# make windows-package: the Windows zip and the per-user installer, in build-windows/.
# make noui: what needs no Qt, with its unit tests, in build-noui/.
# Each target installs only its own lists from scripts/packages/.
# The unit and Qt tests run side by side, one to a core; the system tests one at a time.
JOBS ?= $(shell nproc)

.PHONY: deps-run deps-test deps-package deps-fuzz deps-windows build run test sanitize noui windows windows-package package bench fuzz clean

deps-run:
	@bash scripts/install-deps.sh build

deps-test:
	@bash scripts/install-deps.sh build test package

deps-package:
	@bash scripts/install-deps.sh build package

deps-fuzz:
	@bash scripts/install-deps.sh build fuzz

deps-windows:
	@bash scripts/install-deps.sh build windows

# The same build folder as the tests, configured without them, so that running the clock needs
# none of the test packages.
run: deps-run
	cmake --preset run
	cmake --build --preset run
	./build/app/linux/mirtel

build: deps-test
	cmake --preset default
	cmake --build --preset default

# The unit and Qt tests run a second time under AddressSanitizer and UndefinedBehaviorSanitizer,
# in their own build folder, at -O1 as AddressSanitizer advises (at -O2 that folder alone took
# 14 minutes to build here, at -O1 7); the end-to-end scripts run once, in the plain build. The
# Windows test programs run under Wine on a private X server. The tree without Qt shows that the
# core, the store and the Linux services build and pass their tests on their own (under a
# minute here).
test: build sanitize noui windows
	ctest --preset default --parallel $(JOBS)
	ctest --preset sanitize --parallel $(JOBS)
	ctest --preset noui --parallel $(JOBS)
	bash scripts/run-windows-tests.sh

sanitize: deps-test
	cmake --preset sanitize
	cmake --build --preset sanitize

noui: deps-test
	cmake --preset noui
	cmake --build --preset noui

package: deps-package
	cmake --preset run
	cmake --build --preset run
	cd build && cpack

bench: build
	bash scripts/run-benchmarks.sh

windows: deps-windows
	cmake --preset windows
	cmake --build --preset windows

windows-package: windows
	cmake --build --preset windows-package

fuzz: deps-fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	bash scripts/run-fuzzers.sh

clean:
	rm -rf build build-fuzz build-noui build-sanitize build-windows
