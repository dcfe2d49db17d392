# The two commands of the README: `make run` and `make test`.
# Both install what is missing on a Debian machine first.
BUILD_DEV  := build/dev
BUILD_ASAN := build/asan
JOBS       ?= 2

.PHONY: deps test run build format-check seam-check link-seams asan asan-build clean bench fuzz install soak crash interop deb

deps:
	@bash tools/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev -j$(JOBS)

format-check:
	@bash tools/format-check.sh

seam-check:
	@bash tools/seam-check.sh

# The same seams as the linker sees them, on the objects of a build.
link-seams: build
	python3 tools/link-seams.py $(BUILD_DEV)

asan-build: deps
	cmake --preset asan
	cmake --build --preset asan -j$(JOBS)

asan: asan-build
	ctest --preset asan

# One build and one run of every test: the sanitizer build runs all of them,
# the windows and the flows under openbox included, so building and running
# the plain build as well would only double the wait.
test: deps format-check seam-check asan-build
	python3 tools/link-seams.py $(BUILD_ASAN)
	ctest --preset asan

# RedNotebook's own storage module reads what export --format rednotebook
# writes, and writes a day that import --format rednotebook reads back.
interop:
	@bash tools/install-deps.sh rednotebook
	cmake --preset dev
	cmake --build --preset dev --target quillmark-cli -j$(JOBS)
	/usr/bin/python3 tests/interop/rednotebook_interop.py $(BUILD_DEV)/src/cli/quillmark-cli

# make run ARGS="--today 12-31-2026": options for the program.
run: build
	@bash tools/run.sh $(ARGS)

bench: build
	@bash bench/run.sh

# make install [PREFIX=/usr/local] [DESTDIR=/staging]: an optimised build,
# installed as a desktop program (see the README).
PREFIX ?= /usr/local
install: deps
	cmake --preset release
	cmake --build --preset release -j$(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# make deb: the release build as a Debian package, build/release/quillmark_*.deb,
# its metainfo checked first as software centres will read it.
deb: deps
	@bash tools/install-deps.sh dpkg-dev appstream
	appstreamcli validate --no-net resources/metainfo/org.quillmark.Quillmark.metainfo.xml
	cmake --preset release
	cmake --build --preset release -j$(JOBS)
	cd build/release && cpack -G DEB

fuzz: deps
	@bash tools/fuzz.sh

# make soak [SOAK_MINUTES=30]: the tireless user, on fresh seeds, for that long.
soak: build
	@bash tools/soak.sh

# make crash [CRASH_KILLS=100]: the tool killed at random moments of every
# operation that rewrites a file, on a diary of 10,000 entries.
CRASH_KILLS ?= 100
crash: build
	cd build/dev && QM_PROGRAM_DIR=$$PWD/progdir QM_CRASH_KILLS=$(CRASH_KILLS) QM_CRASH_ENTRIES=10000 \
	  ./tests/cli_tests --gtest_filter='Kill.*:ExchangeKill.*'


clean:
	rm -rf build
