#pragma once

#include <QByteArray>
#include <QString>

// The top-level public class a Java source declares, as judges name the file they compile it
// in (a pupil's Solution.java holding "public class Main" is compiled as Main.java); comments,
// strings and character literals are passed over. '' when it declares none.
QString PublicClassName(const QByteArray& source);

// The file name a solution is compiled under: its public class's, else fallback.
QString SolutionFileName(const QByteArray& source, const QString& fallback);
