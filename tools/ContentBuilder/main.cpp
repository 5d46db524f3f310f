#include "ContentBuilder.h"

#include "Data/QRVAppNames.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

// ContentBuilder --content <folder of JSON sources> --config <AppConfiguration.json> --output <bundle folder>
int main(int argc, char** argv) {
    // Pictures are drawn with fonts, which need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The files take the app's store salt, so that the app opens them.
    QRVAppNames::install();
    QCommandLineParser parser;
    parser.setApplicationDescription("Builds the encrypted content files from their JSON sources.");
    parser.addHelpOption();
    const QCommandLineOption content("content", "Folder of the JSON sources.", "folder");
    const QCommandLineOption config("config", "Application configuration holding \"databaseKey\".", "file");
    const QCommandLineOption output("output", "Folder that receives the content files.", "folder");
    parser.addOptions({content, config, output});
    parser.process(app);
    if (!parser.isSet(content) || !parser.isSet(config) || !parser.isSet(output)) {
        std::fprintf(stderr, "ContentBuilder: --content, --config and --output are all required\n");
        return 2;
    }

    QString error;
    const std::optional<QByteArray> key = ContentBuilder::keyFromConfiguration(parser.value(config), &error);
    if (!key) {
        std::fprintf(stderr, "ContentBuilder: %s\n", qPrintable(error));
        return 1;
    }
    ContentBuilder builder(*key);
    if (!builder.build(parser.value(content), parser.value(output))) {
        std::fprintf(stderr, "ContentBuilder: %s\n", qPrintable(builder.error()));
        return 1;
    }
    std::printf("ContentBuilder: wrote %lld content files to %s\n",
                qlonglong(ContentBuilder::fileNames().size()), qPrintable(parser.value(output)));
    return 0;
}
