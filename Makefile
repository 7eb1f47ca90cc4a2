# Quick start: `make run` and `make test`. Both install what is missing first; every other
# target installs only what it adds (scripts/install-deps.sh names the packages of each).
BUILD    ?= build
ASAN_BUILD ?= build-asan
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release $(if $(CI),-DVELKOR_WERROR=ON)
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 600
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps configure build run test test-plain configure-sanitize test-sanitize soak bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh build $(if $(wildcard ui/main.cpp),window)

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Without a display Qt fails with a page about platform plugins; one line says it before the build.
no_display = $(and $(wildcard ui/main.cpp),$(if $(filter -DVELKOR_BUILD_UI=OFF,$(CMAKE_FLAGS)),,1),\
	$(if $(DISPLAY)$(WAYLAND_DISPLAY)$(QT_QPA_PLATFORM),,1))

# Only the two programs: the tests and benchmarks are built by the targets that run them.
RUN_TARGETS = $(if $(and $(wildcard ui/main.cpp),$(if $(filter -DVELKOR_BUILD_UI=OFF,$(CMAKE_FLAGS)),,1)),velkor) velkor-cli

run:
	$(if $(no_display),$(error no display to open the window on (DISPLAY is empty); try: xvfb-run -a make run))
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	@if [ -x $(BUILD)/ui/velkor ]; then $(BUILD)/ui/velkor; else $(BUILD)/cli/velkor-cli --help; fi

# Every test, then every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-plain test-sanitize

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

configure-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_SANITIZE=ON $(if $(CI),-DVELKOR_WERROR=ON)

test-sanitize: configure-sanitize
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZE_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Run mode of the window for SOAK_SECONDS under the sanitizers, in a scratch folder.
soak: configure-sanitize
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target velkor-soak
	@dir=$$(mktemp -d) && cd $$dir && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen \
	  $(abspath $(ASAN_BUILD))/tools/velkor-soak $(SOAK_SECONDS); status=$$?; rm -rf $$dir; exit $$status

# Each libFuzzer target for FUZZ_SECONDS seconds.
# clang and its fuzzing runtime are needed here only.
fuzz:
	@scripts/install-deps.sh fuzz
	scripts/run-fuzz.sh $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The Debian package, built with CPack into $(BUILD)/velkor_<version>_<arch>.deb.
.PHONY: package install-check
package: build
	@scripts/install-deps.sh package
	cmake --build $(BUILD) --target package

# Builds the package, then checks its contents and runs the unpacked velkor-cli.
install-check: package
	@scripts/install-deps.sh package check
	packaging/check-package.sh $(BUILD)

# The job-array example of velkor-cli(1) submitted to a one-node Slurm cluster of its own, which
# is started under a temporary folder and stopped again (scripts/slurm-check.sh).
.PHONY: slurm-check
slurm-check: build
	@scripts/install-deps.sh slurm
	scripts/slurm-check.sh $(BUILD)

# clang-format -i on every C++ file the repository tracks (the build directories are not);
# format-check fails on any file that make format would change.
.PHONY: format format-check
format:
	@scripts/install-deps.sh format
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

format-check:
	@scripts/install-deps.sh format
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror && echo "clang-format: clean"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
