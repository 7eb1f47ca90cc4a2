# Quick start: `make run` and `make test`. Both install what is missing first.
BUILD    ?= build
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release $(if $(CI),-DVELKOR_WERROR=ON)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/ui/velkor ]; then $(BUILD)/ui/velkor; else $(BUILD)/cli/velkor-cli --help; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The Debian package, built with CPack into $(BUILD)/velkor_<version>_<arch>.deb.
.PHONY: package install-check
package: build
	cmake --build $(BUILD) --target package

# Builds the package, then checks its contents and runs the unpacked velkor-cli.
install-check: package
	packaging/check-package.sh $(BUILD)

clean:
	rm -rf $(BUILD)
