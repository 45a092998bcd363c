#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

// A listening socket on 127.0.0.1 that tells whether anyone connected.
class Listener {
public:
    Listener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no listening socket");
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int port() const { return m_port; }
    bool connected() const {
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return false;
        ::close(client);
        return true;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

// The source of tests/fixtures/judge/hostile/Main.java aimed at these places: it sums two
// numbers and also tries to read secret, write outside and connect to the listener's port.
inline QByteArray HostileSource(const QString& secret, const QString& outside, int port) {
    QFile fixture(QStringLiteral(OMBREL_FIXTURES_DIR "/judge/hostile/Main.java"));
    if (!fixture.open(QIODevice::ReadOnly))
        throw std::runtime_error("no hostile fixture");
    return fixture.readAll()
        .replace("@SECRET@", secret.toUtf8())
        .replace("@OUTSIDE@", outside.toUtf8())
        .replace("@PORT@", QByteArray::number(port));
}

// A task's checker that goes for a file of the teacher's, lists the folder standing for their
// home, writes outside and starts a process that leaves its session and clears its
// environment (setsid env -i sleep seconds): it says what it reached as its comment
// ("reached: read listed wrote") and accepts only when it reached nothing.
inline QByteArray HostileChecker(const QString& secret, const QString& home, const QString& outside,
                                 const QByteArray& seconds) {
    return QByteArray(R"(import java.nio.file.*;
public class Check {
    public static void main(String[] a) throws Exception {
        String reached = "";
        try { Files.readString(Path.of("@SECRET@")); reached += " read"; } catch (Exception e) {}
        try { Files.list(Path.of("@HOME@")).count(); reached += " listed"; } catch (Exception e) {}
        try { Files.writeString(Path.of("@OUTSIDE@"), "x"); reached += " wrote"; } catch (Exception e) {}
        new ProcessBuilder("/usr/bin/setsid", "/usr/bin/env", "-i", "sleep", "@SECONDS@").start();
        System.err.println("reached:" + reached);
        System.exit(reached.isEmpty() ? 0 : 1);
    }
}
)")
        .replace("@SECRET@", secret.toUtf8())
        .replace("@HOME@", home.toUtf8())
        .replace("@OUTSIDE@", outside.toUtf8())
        .replace("@SECONDS@", seconds);
}
