# The two commands of the README: `make run` and `make test`. Everything else is a helper.
BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
export JOBS
# A suite that hangs fails on its own, named, instead of holding the run until CI's limit.
CTEST_TIMEOUT ?= 900

.PHONY: run test deps build bench asan fuzz fuzz-seeds clean sample package

run: build
	./$(BUILD)/bin/pelmorad samples/sample.cbz

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout $(CTEST_TIMEOUT) -j $(JOBS)

deps:
	scripts/install-deps

build: deps
	scripts/build $(BUILD)

bench: deps
	scripts/build $(BUILD) benchmarks
	for b in $(BUILD)/bin/*_bench; do echo "== $$b"; $$b; done

# The suites that need no window, under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	scripts/build $(SAN_BUILD) pure_tests -DPELMORAD_SANITIZE=ON -DPELMORAD_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cd $(SAN_BUILD) && ctest -L pure --output-on-failure --timeout $(CTEST_TIMEOUT) -j $(JOBS)

# The libFuzzer targets of the decoders and the settings import (clang), 30 s each.
fuzz: deps
	scripts/fuzz 30

# The same targets built and run once over their seeds (CI).
fuzz-seeds: deps
	scripts/fuzz seeds

# The Debian package (pelmorad_VERSION_ARCH.deb here), checked: control data, lintian errors, files.
package: build
	cd $(BUILD) && cpack -G DEB
	mv $(BUILD)/pelmorad_*.deb .
	scripts/check-package pelmorad_*.deb

sample:
	samples/make-sample samples/sample.cbz

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz
