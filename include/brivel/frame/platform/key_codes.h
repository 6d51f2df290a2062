// Key codes and click codes, with their names.
//
// What the key waits (waitKey, readKey, checkKey, waitKeyFor, ...) and the line editor
// deliver:
//  - an ordinary key is its byte: KEY_ENTER 13, KEY_ESCAPE 27, KEY_BACKSPACE 8, 'a' 97;
//  - an extended key (arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F12) reaches the raw
//    key reads (getRawKey, readRawKey) as two bytes, 0 and its PC scan code (SCAN_...);
//    readKey and the waits fold the pair into one code, EXTENDED_KEY_OFFSET + scan code
//    (KEY_...): KEY_UP is 328, KEY_F1 315;
//  - with Shift, Ctrl or Alt held, a key has the scan code the PC gives it: Ctrl and Alt
//    forms for every extended key (KEY_CTRL_LEFT, KEY_ALT_HOME, ...), Shift forms for the
//    function keys (KEY_SHIFT_F1 ...). Shift with an arrow, Home, End, PgUp, PgDn, Ins or
//    Del gives the key's plain code, as on the PC. Alt wins over Ctrl, and Ctrl over Shift;
//  - mouse events are negative: a click is minus the mask of its buttons (CLICK_LEFT -1,
//    CLICK_RIGHT -2, CLICK_LEFT_AND_RIGHT -3, CLICK_MIDDLE -4) and a movement MOUSE_MOVED.
//
// Mouse positions (getMouseStatus, setMousePosition) are in the mouse driver's units:
// MOUSE_UNITS_PER_CELL (8) a character cell, origin 0 at the top left cell, so column c and
// row r (1-based) are x = (c - 1) * 8 and y = (r - 1) * 8.
#pragma once

#include <cstdint>

namespace brivel {

// Added to the scan code of an extended key (arrows, function keys) to form its key code.
constexpr std::int16_t EXTENDED_KEY_OFFSET = 256;

// The byte a raw read gives before the scan code of an extended key.
constexpr std::int16_t EXTENDED_KEY_PREFIX = 0;

// Ordinary keys: their bytes.

// Ctrl-C, which ends line entry.
constexpr std::int16_t KEY_CTRL_C = 3;
// Backspace (the terminal's Delete-left byte 127 arrives as this too).
constexpr std::int16_t KEY_BACKSPACE = 8;
// Tab.
constexpr std::int16_t KEY_TAB = 9;
// Enter (also the keypad's Enter).
constexpr std::int16_t KEY_ENTER = 13;
// Esc.
constexpr std::int16_t KEY_ESCAPE = 27;

// PC scan codes of the extended keys, as they follow the 0 byte of a raw read.

// Alone.
constexpr std::int16_t SCAN_UP = 72;  // Up arrow
constexpr std::int16_t SCAN_DOWN = 80;  // Down arrow
constexpr std::int16_t SCAN_RIGHT = 77;  // Right arrow
constexpr std::int16_t SCAN_LEFT = 75;  // Left arrow
constexpr std::int16_t SCAN_HOME = 71;  // Home
constexpr std::int16_t SCAN_END = 79;  // End
constexpr std::int16_t SCAN_INS = 82;  // Insert
constexpr std::int16_t SCAN_DEL = 83;  // Delete
constexpr std::int16_t SCAN_PGUP = 73;  // Page Up
constexpr std::int16_t SCAN_PGDN = 81;  // Page Down
constexpr std::int16_t SCAN_F1 = 59;  // F1
constexpr std::int16_t SCAN_F2 = 60;  // F2
constexpr std::int16_t SCAN_F3 = 61;  // F3
constexpr std::int16_t SCAN_F4 = 62;  // F4
constexpr std::int16_t SCAN_F5 = 63;  // F5
constexpr std::int16_t SCAN_F6 = 64;  // F6
constexpr std::int16_t SCAN_F7 = 65;  // F7
constexpr std::int16_t SCAN_F8 = 66;  // F8
constexpr std::int16_t SCAN_F9 = 67;  // F9
constexpr std::int16_t SCAN_F10 = 68;  // F10
constexpr std::int16_t SCAN_F11 = 133;  // F11
constexpr std::int16_t SCAN_F12 = 134;  // F12

// With Shift (the function keys only: the others keep their plain code).
constexpr std::int16_t SCAN_SHIFT_F1 = 84;  // Shift-F1
constexpr std::int16_t SCAN_SHIFT_F2 = 85;  // Shift-F2
constexpr std::int16_t SCAN_SHIFT_F3 = 86;  // Shift-F3
constexpr std::int16_t SCAN_SHIFT_F4 = 87;  // Shift-F4
constexpr std::int16_t SCAN_SHIFT_F5 = 88;  // Shift-F5
constexpr std::int16_t SCAN_SHIFT_F6 = 89;  // Shift-F6
constexpr std::int16_t SCAN_SHIFT_F7 = 90;  // Shift-F7
constexpr std::int16_t SCAN_SHIFT_F8 = 91;  // Shift-F8
constexpr std::int16_t SCAN_SHIFT_F9 = 92;  // Shift-F9
constexpr std::int16_t SCAN_SHIFT_F10 = 93;  // Shift-F10
constexpr std::int16_t SCAN_SHIFT_F11 = 135;  // Shift-F11
constexpr std::int16_t SCAN_SHIFT_F12 = 136;  // Shift-F12

// With Ctrl.
constexpr std::int16_t SCAN_CTRL_UP = 141;  // Ctrl-Up arrow
constexpr std::int16_t SCAN_CTRL_DOWN = 145;  // Ctrl-Down arrow
constexpr std::int16_t SCAN_CTRL_RIGHT = 116;  // Ctrl-Right arrow
constexpr std::int16_t SCAN_CTRL_LEFT = 115;  // Ctrl-Left arrow
constexpr std::int16_t SCAN_CTRL_HOME = 119;  // Ctrl-Home
constexpr std::int16_t SCAN_CTRL_END = 117;  // Ctrl-End
constexpr std::int16_t SCAN_CTRL_INS = 146;  // Ctrl-Insert
constexpr std::int16_t SCAN_CTRL_DEL = 147;  // Ctrl-Delete
constexpr std::int16_t SCAN_CTRL_PGUP = 132;  // Ctrl-Page Up
constexpr std::int16_t SCAN_CTRL_PGDN = 118;  // Ctrl-Page Down
constexpr std::int16_t SCAN_CTRL_F1 = 94;  // Ctrl-F1
constexpr std::int16_t SCAN_CTRL_F2 = 95;  // Ctrl-F2
constexpr std::int16_t SCAN_CTRL_F3 = 96;  // Ctrl-F3
constexpr std::int16_t SCAN_CTRL_F4 = 97;  // Ctrl-F4
constexpr std::int16_t SCAN_CTRL_F5 = 98;  // Ctrl-F5
constexpr std::int16_t SCAN_CTRL_F6 = 99;  // Ctrl-F6
constexpr std::int16_t SCAN_CTRL_F7 = 100;  // Ctrl-F7
constexpr std::int16_t SCAN_CTRL_F8 = 101;  // Ctrl-F8
constexpr std::int16_t SCAN_CTRL_F9 = 102;  // Ctrl-F9
constexpr std::int16_t SCAN_CTRL_F10 = 103;  // Ctrl-F10
constexpr std::int16_t SCAN_CTRL_F11 = 137;  // Ctrl-F11
constexpr std::int16_t SCAN_CTRL_F12 = 138;  // Ctrl-F12

// With Alt.
constexpr std::int16_t SCAN_ALT_UP = 152;  // Alt-Up arrow
constexpr std::int16_t SCAN_ALT_DOWN = 160;  // Alt-Down arrow
constexpr std::int16_t SCAN_ALT_RIGHT = 157;  // Alt-Right arrow
constexpr std::int16_t SCAN_ALT_LEFT = 155;  // Alt-Left arrow
constexpr std::int16_t SCAN_ALT_HOME = 151;  // Alt-Home
constexpr std::int16_t SCAN_ALT_END = 159;  // Alt-End
constexpr std::int16_t SCAN_ALT_INS = 162;  // Alt-Insert
constexpr std::int16_t SCAN_ALT_DEL = 163;  // Alt-Delete
constexpr std::int16_t SCAN_ALT_PGUP = 153;  // Alt-Page Up
constexpr std::int16_t SCAN_ALT_PGDN = 161;  // Alt-Page Down
constexpr std::int16_t SCAN_ALT_F1 = 104;  // Alt-F1
constexpr std::int16_t SCAN_ALT_F2 = 105;  // Alt-F2
constexpr std::int16_t SCAN_ALT_F3 = 106;  // Alt-F3
constexpr std::int16_t SCAN_ALT_F4 = 107;  // Alt-F4
constexpr std::int16_t SCAN_ALT_F5 = 108;  // Alt-F5
constexpr std::int16_t SCAN_ALT_F6 = 109;  // Alt-F6
constexpr std::int16_t SCAN_ALT_F7 = 110;  // Alt-F7
constexpr std::int16_t SCAN_ALT_F8 = 111;  // Alt-F8
constexpr std::int16_t SCAN_ALT_F9 = 112;  // Alt-F9
constexpr std::int16_t SCAN_ALT_F10 = 113;  // Alt-F10
constexpr std::int16_t SCAN_ALT_F11 = 139;  // Alt-F11
constexpr std::int16_t SCAN_ALT_F12 = 140;  // Alt-F12

// Shift-Tab.
constexpr std::int16_t SCAN_SHIFT_TAB = 15;
// Ctrl-2 (Ctrl-@), the PC's way of typing the 0 byte.
constexpr std::int16_t SCAN_CTRL_2 = 3;

// Key codes of the extended keys, as readKey and the waits return them.

constexpr std::int16_t KEY_UP = EXTENDED_KEY_OFFSET + SCAN_UP;  // 328
constexpr std::int16_t KEY_DOWN = EXTENDED_KEY_OFFSET + SCAN_DOWN;  // 336
constexpr std::int16_t KEY_RIGHT = EXTENDED_KEY_OFFSET + SCAN_RIGHT;  // 333
constexpr std::int16_t KEY_LEFT = EXTENDED_KEY_OFFSET + SCAN_LEFT;  // 331
constexpr std::int16_t KEY_HOME = EXTENDED_KEY_OFFSET + SCAN_HOME;  // 327
constexpr std::int16_t KEY_END = EXTENDED_KEY_OFFSET + SCAN_END;  // 335
constexpr std::int16_t KEY_INS = EXTENDED_KEY_OFFSET + SCAN_INS;  // 338
constexpr std::int16_t KEY_DEL = EXTENDED_KEY_OFFSET + SCAN_DEL;  // 339
constexpr std::int16_t KEY_PGUP = EXTENDED_KEY_OFFSET + SCAN_PGUP;  // 329
constexpr std::int16_t KEY_PGDN = EXTENDED_KEY_OFFSET + SCAN_PGDN;  // 337
constexpr std::int16_t KEY_F1 = EXTENDED_KEY_OFFSET + SCAN_F1;  // 315
constexpr std::int16_t KEY_F2 = EXTENDED_KEY_OFFSET + SCAN_F2;  // 316
constexpr std::int16_t KEY_F3 = EXTENDED_KEY_OFFSET + SCAN_F3;  // 317
constexpr std::int16_t KEY_F4 = EXTENDED_KEY_OFFSET + SCAN_F4;  // 318
constexpr std::int16_t KEY_F5 = EXTENDED_KEY_OFFSET + SCAN_F5;  // 319
constexpr std::int16_t KEY_F6 = EXTENDED_KEY_OFFSET + SCAN_F6;  // 320
constexpr std::int16_t KEY_F7 = EXTENDED_KEY_OFFSET + SCAN_F7;  // 321
constexpr std::int16_t KEY_F8 = EXTENDED_KEY_OFFSET + SCAN_F8;  // 322
constexpr std::int16_t KEY_F9 = EXTENDED_KEY_OFFSET + SCAN_F9;  // 323
constexpr std::int16_t KEY_F10 = EXTENDED_KEY_OFFSET + SCAN_F10;  // 324
constexpr std::int16_t KEY_F11 = EXTENDED_KEY_OFFSET + SCAN_F11;  // 389
constexpr std::int16_t KEY_F12 = EXTENDED_KEY_OFFSET + SCAN_F12;  // 390

constexpr std::int16_t KEY_SHIFT_F1 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F1;  // 340
constexpr std::int16_t KEY_SHIFT_F2 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F2;  // 341
constexpr std::int16_t KEY_SHIFT_F3 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F3;  // 342
constexpr std::int16_t KEY_SHIFT_F4 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F4;  // 343
constexpr std::int16_t KEY_SHIFT_F5 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F5;  // 344
constexpr std::int16_t KEY_SHIFT_F6 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F6;  // 345
constexpr std::int16_t KEY_SHIFT_F7 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F7;  // 346
constexpr std::int16_t KEY_SHIFT_F8 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F8;  // 347
constexpr std::int16_t KEY_SHIFT_F9 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F9;  // 348
constexpr std::int16_t KEY_SHIFT_F10 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F10;  // 349
constexpr std::int16_t KEY_SHIFT_F11 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F11;  // 391
constexpr std::int16_t KEY_SHIFT_F12 = EXTENDED_KEY_OFFSET + SCAN_SHIFT_F12;  // 392

constexpr std::int16_t KEY_CTRL_UP = EXTENDED_KEY_OFFSET + SCAN_CTRL_UP;  // 397
constexpr std::int16_t KEY_CTRL_DOWN = EXTENDED_KEY_OFFSET + SCAN_CTRL_DOWN;  // 401
constexpr std::int16_t KEY_CTRL_RIGHT = EXTENDED_KEY_OFFSET + SCAN_CTRL_RIGHT;  // 372
constexpr std::int16_t KEY_CTRL_LEFT = EXTENDED_KEY_OFFSET + SCAN_CTRL_LEFT;  // 371
constexpr std::int16_t KEY_CTRL_HOME = EXTENDED_KEY_OFFSET + SCAN_CTRL_HOME;  // 375
constexpr std::int16_t KEY_CTRL_END = EXTENDED_KEY_OFFSET + SCAN_CTRL_END;  // 373
constexpr std::int16_t KEY_CTRL_INS = EXTENDED_KEY_OFFSET + SCAN_CTRL_INS;  // 402
constexpr std::int16_t KEY_CTRL_DEL = EXTENDED_KEY_OFFSET + SCAN_CTRL_DEL;  // 403
constexpr std::int16_t KEY_CTRL_PGUP = EXTENDED_KEY_OFFSET + SCAN_CTRL_PGUP;  // 388
constexpr std::int16_t KEY_CTRL_PGDN = EXTENDED_KEY_OFFSET + SCAN_CTRL_PGDN;  // 374
constexpr std::int16_t KEY_CTRL_F1 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F1;  // 350
constexpr std::int16_t KEY_CTRL_F2 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F2;  // 351
constexpr std::int16_t KEY_CTRL_F3 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F3;  // 352
constexpr std::int16_t KEY_CTRL_F4 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F4;  // 353
constexpr std::int16_t KEY_CTRL_F5 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F5;  // 354
constexpr std::int16_t KEY_CTRL_F6 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F6;  // 355
constexpr std::int16_t KEY_CTRL_F7 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F7;  // 356
constexpr std::int16_t KEY_CTRL_F8 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F8;  // 357
constexpr std::int16_t KEY_CTRL_F9 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F9;  // 358
constexpr std::int16_t KEY_CTRL_F10 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F10;  // 359
constexpr std::int16_t KEY_CTRL_F11 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F11;  // 393
constexpr std::int16_t KEY_CTRL_F12 = EXTENDED_KEY_OFFSET + SCAN_CTRL_F12;  // 394

constexpr std::int16_t KEY_ALT_UP = EXTENDED_KEY_OFFSET + SCAN_ALT_UP;  // 408
constexpr std::int16_t KEY_ALT_DOWN = EXTENDED_KEY_OFFSET + SCAN_ALT_DOWN;  // 416
constexpr std::int16_t KEY_ALT_RIGHT = EXTENDED_KEY_OFFSET + SCAN_ALT_RIGHT;  // 413
constexpr std::int16_t KEY_ALT_LEFT = EXTENDED_KEY_OFFSET + SCAN_ALT_LEFT;  // 411
constexpr std::int16_t KEY_ALT_HOME = EXTENDED_KEY_OFFSET + SCAN_ALT_HOME;  // 407
constexpr std::int16_t KEY_ALT_END = EXTENDED_KEY_OFFSET + SCAN_ALT_END;  // 415
constexpr std::int16_t KEY_ALT_INS = EXTENDED_KEY_OFFSET + SCAN_ALT_INS;  // 418
constexpr std::int16_t KEY_ALT_DEL = EXTENDED_KEY_OFFSET + SCAN_ALT_DEL;  // 419
constexpr std::int16_t KEY_ALT_PGUP = EXTENDED_KEY_OFFSET + SCAN_ALT_PGUP;  // 409
constexpr std::int16_t KEY_ALT_PGDN = EXTENDED_KEY_OFFSET + SCAN_ALT_PGDN;  // 417
constexpr std::int16_t KEY_ALT_F1 = EXTENDED_KEY_OFFSET + SCAN_ALT_F1;  // 360
constexpr std::int16_t KEY_ALT_F2 = EXTENDED_KEY_OFFSET + SCAN_ALT_F2;  // 361
constexpr std::int16_t KEY_ALT_F3 = EXTENDED_KEY_OFFSET + SCAN_ALT_F3;  // 362
constexpr std::int16_t KEY_ALT_F4 = EXTENDED_KEY_OFFSET + SCAN_ALT_F4;  // 363
constexpr std::int16_t KEY_ALT_F5 = EXTENDED_KEY_OFFSET + SCAN_ALT_F5;  // 364
constexpr std::int16_t KEY_ALT_F6 = EXTENDED_KEY_OFFSET + SCAN_ALT_F6;  // 365
constexpr std::int16_t KEY_ALT_F7 = EXTENDED_KEY_OFFSET + SCAN_ALT_F7;  // 366
constexpr std::int16_t KEY_ALT_F8 = EXTENDED_KEY_OFFSET + SCAN_ALT_F8;  // 367
constexpr std::int16_t KEY_ALT_F9 = EXTENDED_KEY_OFFSET + SCAN_ALT_F9;  // 368
constexpr std::int16_t KEY_ALT_F10 = EXTENDED_KEY_OFFSET + SCAN_ALT_F10;  // 369
constexpr std::int16_t KEY_ALT_F11 = EXTENDED_KEY_OFFSET + SCAN_ALT_F11;  // 395
constexpr std::int16_t KEY_ALT_F12 = EXTENDED_KEY_OFFSET + SCAN_ALT_F12;  // 396

// Shift-Tab.
constexpr std::int16_t KEY_SHIFT_TAB = EXTENDED_KEY_OFFSET + SCAN_SHIFT_TAB;

// The mouse driver's button masks (getMouseStatus, waitClick).

// The left button.
constexpr std::int16_t MOUSE_LEFT_BUTTON = 1;
// The right button.
constexpr std::int16_t MOUSE_RIGHT_BUTTON = 2;
// The middle button.
constexpr std::int16_t MOUSE_MIDDLE_BUTTON = 4;

// Click codes: what the waits with a selector below 0 and mouseEvent return for a click,
// minus the mask of the buttons held.

// A click of the left button.
constexpr std::int16_t CLICK_LEFT = -MOUSE_LEFT_BUTTON;
// A click of the right button.
constexpr std::int16_t CLICK_RIGHT = -MOUSE_RIGHT_BUTTON;
// Left and right held together, then released.
constexpr std::int16_t CLICK_LEFT_AND_RIGHT = -(MOUSE_LEFT_BUTTON | MOUSE_RIGHT_BUTTON);
// A click of the middle button.
constexpr std::int16_t CLICK_MIDDLE = -MOUSE_MIDDLE_BUTTON;
// The event code of a mouse movement.
constexpr std::int16_t MOUSE_MOVED = -8;

// Mouse driver units in one character cell, across and down; positions start at 0.
constexpr std::int16_t MOUSE_UNITS_PER_CELL = 8;

}  // namespace brivel
