#ifndef TALLYRA_TESTFILES_H
#define TALLYRA_TESTFILES_H

#include <QFile>
#include <QTest>

// A file's bytes, or a marker no real file holds when it cannot be read.
inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

#endif // TALLYRA_TESTFILES_H
