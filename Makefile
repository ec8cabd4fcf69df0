# make run  - installs what is missing, builds the optimised editor and starts it
# make test - installs what is missing, builds with the sanitizers and runs every test, says
#             how long each took
# make test-rel - the same suite against an optimised build (RelWithDebInfo, no sanitizers)
# make check FOLDER=common/model - after a change: rebuilds the test program of one folder
#             of the tree (and what it uses) in the test build and runs its suites
# make check-includes - builds the test build and compiles each test file alone, as the
#             optimised builds do, so that one leaning on a neighbour's include fails
# make bench - builds the benchmarks optimised and runs every one
# make fuzz  - builds the fuzz targets with clang and libFuzzer, runs each FUZZ_SECONDS (60)
BUILD      ?= build
RUN_BUILD  ?= build-run
REL_BUILD  ?= build-rel
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
JOBS       ?= $(shell nproc)
export CCACHE_BASEDIR   := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_MAXSIZE   ?= 5G

# The sanitized test build compiles with clang where it is installed (the bootstrap installs
# it): it builds the test build in less processor time than GCC; TEST_CXX=g++ builds it
# with GCC. The optimised builds (run, test-rel, bench) keep the system's compiler.
TEST_CXX   ?= $(shell command -v clang++ || command -v c++)
CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCMAKE_CXX_COMPILER=$(TEST_CXX)

.PHONY: all bootstrap configure build test test-rel check check-includes run bench fuzz clean

all: build

bootstrap:
	@./scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Prints how long the build and the tests took, whether they pass or not.
test: configure
	@start=$$(date +%s); \
	cmake --build $(BUILD) -j $(JOBS); rc=$$?; built=$$(date +%s); \
	if [ $$rc -eq 0 ]; then (cd $(BUILD) && ctest --output-on-failure -j $(JOBS)); rc=$$?; fi; \
	echo "build: $$((built - start)) s, tests: $$(($$(date +%s) - built)) s"; exit $$rc

# The tests of one folder of the tree (FOLDER=common/model), labelled with it in ctest.
check: configure
	@test -n "$(FOLDER)" || { echo "make check FOLDER=<folder of the tree, e.g. common/model>"; exit 2; }
	@CTEST_PARALLEL_LEVEL=$(JOBS) cmake --build $(BUILD) -j $(JOBS) --target check-$(subst /,-,$(patsubst %/,%,$(FOLDER)))

# The test build compiles test files in batches, where a file may use a header only its
# neighbour includes; the optimised builds compile each alone. This checks each alone (CI
# runs it after make test).
check-includes: build
	@./scripts/check-includes $(BUILD) -j $(JOBS) --under tests

# The suite against an optimised build of its own, as users run the program.
test-rel:
	@$(MAKE) --no-print-directory test BUILD=$(REL_BUILD) CMAKE_FLAGS="-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo"

# The optimised program, in a build folder of its own: the sanitized test build starts
# several times slower. A drawing to open: make run FILE=scene.qvd. The desktop entry, the
# ".qvd" file type and the drawing server module for embedding are installed for the user
# on the way.
run: bootstrap
	@cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
	@cmake --build $(RUN_BUILD) -j $(JOBS) --target corvane qvdrawsrv corvane-regsvr
	@./scripts/install-desktop-entry $(RUN_BUILD)/desktop/corvane $(RUN_BUILD)/tools/corvane-regsvr/corvane-regsvr
	@$(RUN_BUILD)/desktop/corvane $(FILE)

bench: bootstrap
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS) --target run_benchmarks

# The fuzz targets in their own build folder, each run for FUZZ_SECONDS from its seeds
# (FUZZ_TARGETS="records dxf" for some only); what a run finds is kept in
# build-fuzz/findings.
fuzz:
	@./scripts/bootstrap
	@./scripts/fuzz $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(REL_BUILD) build-bench build-fuzz
