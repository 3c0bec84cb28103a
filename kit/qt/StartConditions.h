// What the process must have before Qt starts: file descriptors to spare, a UTF-8 character type.
#pragma once

// Says in one sentence on stderr, naming `program`, that the limit on open files leaves too few
// descriptors free to run, and exits with status 1; returns when enough are free. Below a few
// dozen, Qt and GLib abort, hang before any window, or show one that ignores every key.
void RequireFreeDescriptors(const char* program);

// When the locale that the environment names has a character type other than UTF-8 (C, POSIX,
// none set), names C.UTF-8 for LC_CTYPE in the environment, from which Qt takes the locale when
// its application is made, so that Qt need not switch to it itself and say so on stderr. Every
// other category keeps the value it had: a LC_ALL, which would override LC_CTYPE, is replaced by
// each other category set to its value. Call it before any other thread runs.
void ChooseUtf8CharacterType();
