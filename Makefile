# kurum: the two commands that matter are `make run` and `make test`.
PRESET   ?= debug
RUN_PRESET ?= release
BUILD    := build/$(PRESET)
WORKDIR  ?= $(HOME)/.local/share/kurum
JOBS     ?= $(shell nproc)

.PHONY: all deps configure build run test bench fuzz workdir clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) -DKURUM_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

workdir:
	@scripts/prepare-workdir "$(WORKDIR)"

# The program runs optimised; the tests stay on the debug build.
run:
	@$(MAKE) --no-print-directory build PRESET=$(RUN_PRESET)
	@$(MAKE) --no-print-directory workdir
	build/$(RUN_PRESET)/kurum --workdir "$(WORKDIR)"

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in build/release/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

# The fuzz targets (clang, coverage and AddressSanitizer); the README says how to run them.
fuzz:
	@scripts/install-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKURUM_FUZZ=ON -DKURUM_TESTS=OFF -DKURUM_BENCH=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_sheet_reader fuzz_table_file fuzz_reader_file fuzz_dbf_reader

clean:
	rm -rf build
