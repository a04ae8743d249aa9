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

void TecladoX::envia(const char* teclas, unsigned long pausa)
{
    Display* x = pantalla(x_);
    for (const char* c = teclas; *c; ++c) {
        const KeySym simbolo = *c == '\r' ? XK_Return : KeySym(static_cast<unsigned char>(*c));
        const KeyCode codigo = XKeysymToKeycode(x, simbolo);
        XTestFakeKeyEvent(x, codigo, True, c == teclas ? 0 : pausa);
        XTestFakeKeyEvent(x, codigo, False, pausa == 0 ? 0 : 20);
    }
    XFlush(x);
}

}  // namespace tpv::prueba
