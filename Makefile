# The project's three commands. Each does its own set-up (Debian packages) and build.
#   make run    build optimised, start the stand-in server and the game
#   make test   build with the sanitizers and run every test
#   make bench  build optimised and run the benchmarks
#   make cluster  build optimised and start PostgreSQL, 3 servers and HAProxy (scripts/cluster)
#   make gallery  draw every screen headless into build/gallery (open build/gallery/index.html)

JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_DIR ?= $(HOME)/.cache/ccache

# The test build always treats warnings as errors, so a warning fails locally as it does in CI;
# the optimised build does so only under CI, so a newer compiler's warning cannot stop `make run`.
WERROR := $(if $(CI),ON,OFF)
CMAKE_COMMON := -G Ninja

TEST_DIR := build/test
RELEASE_DIR := build/release

.PHONY: run test bench cluster gallery setup build-test build-release format clean

setup:
	@bash scripts/setup

build-test: setup
	@cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) -DGAME_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

build-release: setup
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DGAME_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=ON \
	  -DGAME_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# A case that fails is run once more before the run fails: the end-to-end cases run real servers,
# real TLS and worker threads, and one case (CGameManagerTest.TouchingTheLogoGoesToRoleCreationOrTheMenu)
# was seen failing twice in hundreds of runs on a machine loaded far past its cores; a fault
# that fails every time still fails the run.
test: build-test
	@cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 300 --repeat until-pass:2

run: build-release
	@bash scripts/run $(RELEASE_DIR)

bench: build-release
	@bash scripts/bench $(RELEASE_DIR)

cluster: build-release
	@bash scripts/cluster $(RELEASE_DIR)

# The gallery program is built with the tests (it shares their headless engine and the
# tutorial's player); it draws on the software renderer at half the design size.
gallery: build-test
	@$(TEST_DIR)/tests/gallery/gallery build/gallery

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
