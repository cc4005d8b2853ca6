# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
BUILD_ASAN ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build compile run test test-fast test-asan bench fuzz clean install package web web-serve

all: build

deps:
	@bash scripts/install-deps

build: deps
	@$(MAKE) --no-print-directory compile

compile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENDRIX_WEB=$(VENDRIX_WEB) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/game/vendrix

# The game as a web page in $(WEB): emscripten and the libraries from
# Debian's sources (built once into $(WEB)/deps), then the page; web-serve
# serves it on 127.0.0.1 and prints the address. VENDRIX_WEB=OFF leaves the
# page out of `make test` (its tests then report themselves skipped).
WEB ?= build-web
VENDRIX_WEB ?= ON
WEB_PORT ?= 0
web: deps
	bash scripts/web/build $(WEB) $(BUILD) $(JOBS)

web-serve: web
	node web/serve.mjs $(WEB) $(WEB_PORT)

# Installs the build there is (made first only when there is none), with
# the programs stripped, under PREFIX; DESTDIR is honoured for staging. No
# package installer runs: installing may well be done as another user.
PREFIX ?= /usr/local
install:
	@[ -x $(BUILD)/game/vendrix ] || $(MAKE) --no-print-directory compile
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian packages, as Debian builds them (debian/, dpkg-buildpackage),
# into $(BUILD)/packages; docs/PACKAGING.md.
package: deps
	bash scripts/build-packages $(BUILD)/packages $(JOBS)

# Everything: the normal build with its window tests and, at the same time,
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# The window tests mostly wait for the program, so the sanitizer build and
# its tests take the processors they leave, niced so that the windows' timing
# keeps the machine's attention.
test: build $(if $(filter ON,$(VENDRIX_WEB)),web)
	@$(MAKE) --no-print-directory -j2 suite NICE_ASAN="nice -n 10"

test-fast: build
	@$(MAKE) --no-print-directory suite-normal

test-asan: deps
	@$(MAKE) --no-print-directory suite-asan

.PHONY: suite suite-normal suite-asan
suite: suite-normal suite-asan

# Every test runs once; only the window, page and network tests (labels
# e2e, web and network), whose waits can run out on a loaded machine, get up
# to three runs, and every test that needed more than one is named at the end.
suite-normal:
	bash scripts/run-tests $(BUILD) $(JOBS)

NICE_ASAN ?=
suite-asan:
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DVENDRIX_SANITIZE=ON -DVENDRIX_GAME=OFF -DVENDRIX_BENCH=OFF
	$(NICE_ASAN) cmake --build $(BUILD_ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(NICE_ASAN) bash scripts/run-tests $(BUILD_ASAN) $(JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done

# Each libFuzzer target for FUZZ_SECONDS (clang with the sanitizers).
FUZZ_SECONDS ?= 60
fuzz:
	bash scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(WEB)
