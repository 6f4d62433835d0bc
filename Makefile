# kurum: the two commands that matter are `make run` and `make test`.
PRESET   ?= debug
RUN_PRESET ?= release
BUILD    := build/$(PRESET)
WORKDIR  ?= $(HOME)/.local/share/kurum
# Parallel compile jobs: within the cores and within the memory (a compile of this tree takes
# up to about 1.5 GiB), at least one. `make JOBS=n` sets it.
ifeq ($(origin JOBS),undefined)
MEMINFO  ?= /proc/meminfo
JOBS := $(shell n=$$(nproc); m=$$(awk '/^MemTotal:/ { print int($$2 / 1572864) }' $(MEMINFO)); \
          [ -n "$$m" ] && [ "$$m" -lt "$$n" ] && n=$$m; [ "$$n" -lt 1 ] && n=1; echo $$n)
endif
# What `build` builds: the whole tree, or the one target named on the command line (run, test
# and bench name theirs); never taken from the environment.
ifneq ($(origin BUILD_TARGET),command line)
BUILD_TARGET :=
endif

.PHONY: all deps configure build run test bench fuzz workdir clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) -DKURUM_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) $(if $(BUILD_TARGET),--target $(BUILD_TARGET))

workdir:
	@scripts/prepare-workdir "$(WORKDIR)"

# The program runs optimised and is built alone; the tests stay on the debug build.
run:
	@$(MAKE) --no-print-directory build PRESET=$(RUN_PRESET) BUILD_TARGET=kurum
	@$(MAKE) --no-print-directory workdir
	build/$(RUN_PRESET)/kurum --workdir "$(WORKDIR)"

# The test programs and what they link, nothing else.
test:
	@$(MAKE) --no-print-directory build BUILD_TARGET=kurum_tests
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The benchmark programs and what they link, optimised.
bench:
	@$(MAKE) --no-print-directory build PRESET=release BUILD_TARGET=kurum_benchmarks
	@for b in build/release/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

# The fuzz targets (clang, coverage and AddressSanitizer); the README says how to run them.
fuzz:
	@scripts/install-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKURUM_FUZZ=ON -DKURUM_TESTS=OFF -DKURUM_BENCH=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_sheet_reader fuzz_table_file fuzz_reader_file fuzz_dbf_reader

clean:
	rm -rf build
