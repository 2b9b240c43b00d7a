#pragma once

namespace sevenfold {

// The program allocates through mimalloc, which keeps pages that fall free for a while in case
// they are asked for again. A window the player keeps open for hours is better served by
// giving them back to the system at once: its resident memory stays near what it uses (2–3 MB
// less at the peak of a cascade), and its frames take no longer. The headless commands keep the
// delay, which saves them work. Where mimalloc is not linked (the sanitizer and fuzz builds,
// the tests) this does nothing.
void ReturnFreedMemoryAtOnce();

}  // namespace sevenfold
