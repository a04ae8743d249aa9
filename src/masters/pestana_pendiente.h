#pragma once
// The page of a record window that will list the records related to the one shown (the
// customers of a payment method, the articles of a tax type): its toolbar and its list under
// the object names the window's keys and the related-records component use, in place, empty and
// disabled until that component fills the page.

class QWidget;

namespace tpv {

class FicheroMaestro;

// Puts the toolbar `barra` ("toolClientes") and the list `lista` ("lvClientes") on page `pagina`.
void pon_pestana_pendiente(FicheroMaestro& ventana, int pagina, const char* barra, const char* lista);

}  // namespace tpv
