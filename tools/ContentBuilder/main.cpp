#include <QCoreApplication>
#include <QDir>
#include <QFile>

// Placeholder until the builder lands: writes empty outputs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString out = args.value(args.indexOf("--output") + 1);
    QDir().mkpath(out);
    for (const char* n : {"QRVQuestion600", "QRVExam600", "QRVSign", "QRVQuestionSignReference", "QRVTip", "QRVTipTheory",
                          "QRVLaw", "QRVAdministrativeDivision"}) {
        QFile f(QDir(out).filePath(QString(n) + ".realm"));
        f.open(QIODevice::WriteOnly);
    }
    return 0;
}
