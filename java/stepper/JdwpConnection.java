import com.sun.jdi.connect.spi.ClosedConnectionException;
import com.sun.jdi.connect.spi.Connection;
import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.OutputStream;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * The debugging wire to the program's JVM over the socket it connected to: JDWP's handshake,
 * then whole packets, each led by its length.
 */
final class JdwpConnection extends Connection {
    private static final byte[] HELLO = "JDWP-Handshake".getBytes(StandardCharsets.US_ASCII);
    private static final int HANDSHAKE_MS = 30000;
    private static final int HEADER = 11; // length, id, flags, command set and command

    private final Socket socket;
    private final DataInputStream in;
    private final OutputStream out;
    private final Object reading = new Object();
    private final Object writing = new Object();
    private volatile boolean open = true;

    JdwpConnection(Socket socket) throws IOException {
        this.socket = socket;
        socket.setTcpNoDelay(true);
        in = new DataInputStream(socket.getInputStream());
        out = socket.getOutputStream();
        // The debugger says it first; the program answers the same.
        socket.setSoTimeout(HANDSHAKE_MS);
        out.write(HELLO);
        byte[] answer = new byte[HELLO.length];
        in.readFully(answer);
        if (!Arrays.equals(answer, HELLO))
            throw new IOException("handshake");
        socket.setSoTimeout(0);
    }

    @Override
    public byte[] readPacket() throws IOException {
        if (!open)
            throw new ClosedConnectionException();
        synchronized (reading) {
            try {
                int length = in.readInt();
                if (length < HEADER)
                    throw new IOException("bad-packet");
                byte[] packet = new byte[length];
                packet[0] = (byte) (length >>> 24);
                packet[1] = (byte) (length >>> 16);
                packet[2] = (byte) (length >>> 8);
                packet[3] = (byte) length;
                in.readFully(packet, 4, length - 4);
                return packet;
            } catch (EOFException e) {
                return new byte[0]; // the program's end
            } catch (IOException e) {
                if (!open)
                    throw new ClosedConnectionException();
                throw e;
            }
        }
    }

    @Override
    public void writePacket(byte[] packet) throws IOException {
        if (!open)
            throw new ClosedConnectionException();
        if (packet.length < HEADER)
            throw new IllegalArgumentException("bad-packet");
        int length = ((packet[0] & 0xff) << 24) | ((packet[1] & 0xff) << 16) | ((packet[2] & 0xff) << 8)
                | (packet[3] & 0xff);
        if (length != packet.length)
            throw new IllegalArgumentException("bad-packet");
        synchronized (writing) {
            try {
                out.write(packet);
            } catch (IOException e) {
                if (!open)
                    throw new ClosedConnectionException();
                throw e;
            }
        }
    }

    @Override
    public void close() throws IOException {
        open = false;
        socket.close();
    }

    @Override
    public boolean isOpen() {
        return open;
    }
}
