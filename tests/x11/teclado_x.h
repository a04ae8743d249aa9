#pragma once
// Keys sent to the X server of $DISPLAY through XTEST, on a connection of their own: the
// program under test gets them from the server as it gets a keyboard's or a scanner's. Xlib
// stays in teclado_x.cpp: its macros (KeyPress, None, Bool) clash with Qt's names.

namespace tpv::prueba {

class TecladoX {
public:
    TecladoX();
    ~TecladoX();
    TecladoX(const TecladoX&) = delete;
    TecladoX& operator=(const TecladoX&) = delete;

    // Connected, with XTEST on the server.
    bool valido() const;
    // The characters of `teclas` ("\r" is Enter, "\b" Backspace, "\x1f" the arrow down), each
    // pressed `pausa` ms after the key before it was released and released 20 ms after its press
    // (at once with no pause), the first `antes` ms after what was sent last; sent in one batch:
    // the server itself keeps the pauses, however busy the machine is.
    void envia(const char* teclas, unsigned long pausa, unsigned long antes = 0);

private:
    void* x_;  // the Display
};

}  // namespace tpv::prueba
