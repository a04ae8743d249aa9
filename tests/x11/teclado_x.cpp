/*
 * Turns a string into timed XTEST key events, queued on one Xlib connection held for the object's
 * life.
 */
#include "teclado_x.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tpv::prueba {

namespace {

Display* pantalla(void* x)
{
    return static_cast<Display*>(x);
}

KeySym simbolo(char c)
{
    switch (c) {
    case '\r': return XK_Return;
    case '\b': return XK_BackSpace;
    case '\x1f': return XK_Down;
    // Latin-1 keysyms equal their character codes; the unsigned step keeps a char above 0x7f from
    // turning negative.
    default: return KeySym(static_cast<unsigned char>(c));
    }
}

}  // namespace

TecladoX::TecladoX() : x_(XOpenDisplay(nullptr)) {}

TecladoX::~TecladoX()
{
    if (x_)
        XCloseDisplay(pantalla(x_));
}

bool TecladoX::valido() const
{
    int evento = 0, error = 0, mayor = 0, menor = 0;
    return x_ && XTestQueryExtension(pantalla(x_), &evento, &error, &mayor, &menor);
}


void TecladoX::envia(const char* teclas, unsigned long pausa, unsigned long antes)
{
    Display* x = pantalla(x_);
    for (const char* c = teclas; *c; ++c) {
        const KeyCode codigo = XKeysymToKeycode(x, simbolo(*c));
        // Delays run from the event before: "22" with a pause of 150 is pressed 170 ms apart, 20
        // of them held.
        XTestFakeKeyEvent(x, codigo, True, c == teclas ? antes : pausa);
        XTestFakeKeyEvent(x, codigo, False, pausa == 0 ? 0 : 20);
    }
    // Without this, queued events could stay in Xlib's buffer.
    XFlush(x);
}

}  // namespace tpv::prueba
