// The main of the tests of the keys as the window system delivers them: a real X server (Xvfb)
// of the tests' own, started here before the QApplication and stopped after it, and the xcb
// platform on it. Listing the tests (as the build does to find them) needs no display.
#include "support/entorno.h"
#include "companyfile/bloqueo.h"

#include <QApplication>
#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An Xvfb on the first free display, which it names on a pipe once it takes connections.
class ServidorX {
public:
    ~ServidorX()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The display's name (":N"), or empty when the server did not start within the time.
    QByteArray arranca()
    {
        int tubo[2];
        if (pipe2(tubo, O_CLOEXEC) != 0)
            return {};
        pid_ = fork();
        if (pid_ == 0) {
            // The write end, and only it, goes to the server.
            const int fd = dup(tubo[1]);
            const std::string numero = std::to_string(fd);
            execl(TPV_XVFB, "Xvfb", "-displayfd", numero.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tubo[1]);
        QByteArray numero;
        pollfd p{tubo[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&p, 1, 20'000) == 1 && read(tubo[0], &c, 1) == 1 && c != '\n')
            numero += c;
        close(tubo[0]);
        return c == '\n' && !numero.isEmpty() ? ':' + numero : QByteArray();
    }

private:
    pid_t pid_ = -1;
};

}  // namespace

int main(int argc, char** argv)
{
    bool lista = false;
    for (int i = 1; i < argc; ++i)
        lista = lista || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    ServidorX servidor;
    if (lista) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        const QByteArray pantalla = servidor.arranca();
        if (pantalla.isEmpty()) {
            std::fprintf(stderr, "Xvfb (%s) did not start\n", TPV_XVFB);
            return 1;
        }
        qputenv("DISPLAY", pantalla);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int resultado = 0;
    {
        QApplication app(argc, argv);
        tpv::prueba::anade_reinicio(&tpv::suelta_bloqueo_empresa);
        resultado = tpv::prueba::ejecuta_pruebas(argc, argv);
    }
    return resultado;
}
