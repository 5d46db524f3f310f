/*
 * Turns the JSON content sources into encrypted database files in three passes. First,
 * SourceReader parses each file named by fileNames(). It checks every row against its class
 * schema, turns the row into typed values and renders picture objects to PNG bytes along the way.
 * Next, CrossChecker checks the rules that span rows and files, over all the parsed sources at
 * once. Only if both passes succeed does build() write each source into a .realm.part file through
 * writeSource and then rename the parts into place. The first fault stops the run and lands in the
 * shared error string, worded by fault().
 */
#include "ContentBuilder.h"

#include "PictureRenderer.h"

#include "Data/QRVExamStructure.h"
#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionBank.h"
#include "Data/QRVQuestionType.h"
#include "Data/QRVStoredClasses.h"
#include "Platform/ObjectStore/Database.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

namespace s = platform::store;

// One class's rows, each a vector of values in the order of schema->fields, as readRows builds
// them.
struct Table {
    const s::Schema* schema = nullptr;
    std::vector<std::vector<s::Value>> rows;
};

// The parsed content of one JSON file: one Table for every class that classNames lists for the
// file, in that order, even when the JSON leaves the class out.
struct Source {
    QString name;
    std::vector<Table> tables;

    // Linear search by class name, answering null when the file holds no such class; read() only
    // pushes tables whose schema was found, so t.schema is set here.
    const Table* table(const QString& className) const {
        for (const Table& t : tables) {
            if (t.schema->className == className)
                return &t;
        }
        return nullptr;
    }
};

// Fields that must be unique within a class besides the primary key: a second question 17 or a second
// exam 2 of licence A1 would make the app show one of them at random.
const QHash<QString, QStringList>& uniqueKeys() {
    // Built once on the first call. Each list gives the fields in the order their values are
    // joined into the composite key in readRows.
    static const QHash<QString, QStringList> keys = {
        {"Question", {"questionID"}}, {"Exam", {"licenseType", "examID"}}, {"Sign", {"signID"}}};
    return keys;
}

// "QRVSign.json: class Sign, row 3, field signID: <reason>"; row numbers count from 1 within the class.
QString fault(const QString& file, const QString& className, int row, const QString& field,
              const QString& reason) {
    // An empty className, a row of 0 and an empty field are each left out, so a file-level fault
    // reads, for example, "QRVLaw.json: the file must hold a JSON object".
    QString text = file + QStringLiteral(".json");
    QStringList place;
    if (!className.isEmpty())
        place << QStringLiteral("class ") + className;
    if (row > 0)
        place << QStringLiteral("row %1").arg(row);
    if (!field.isEmpty())
        place << QStringLiteral("field ") + field;
    if (!place.isEmpty())
        text += QStringLiteral(": ") + place.join(QStringLiteral(", "));
    return text + QStringLiteral(": ") + reason;
}

// Searches the schemas from QRVStoredClasses::allSchemas() for a matching class name; null when
// none matches, which read() reports as a fault of the class.
const s::Schema* schemaNamed(const QString& className) {
    for (const s::Schema& schema : QRVStoredClasses::allSchemas()) {
        if (schema.className == className)
            return &schema;
    }
    return nullptr;
}

// The value a field takes when its JSON row leaves it out: null for optional fields, otherwise the
// type's zero, so an omitted required Text field becomes an empty text and an omitted Date becomes
// 0.
s::Value defaultValue(const s::Field& field) {
    if (field.optional)
        return std::monostate{};
    switch (field.type) {
    case s::FieldType::Int:
    case s::FieldType::Date:
        return qint64(0);
    case s::FieldType::Double:
        return 0.0;
    case s::FieldType::Bool:
        return false;
    case s::FieldType::Text:
        return QString();
    case s::FieldType::Bytes:
        return QByteArray();
    case s::FieldType::IntList:
        return s::IntList();
    }
    // Reached only for a type value outside the enumerators listed above.
    return std::monostate{};
}

std::optional<qint64> wholeNumber(const QJsonValue& v) {
    // JSON numbers are doubles: only whole values that a double holds exactly are accepted.
    constexpr double kLimit = 9007199254740992.0; // 2^53
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Example: 3.0 is accepted as 3 and 2.5 is refused; 1e16 is whole but above 2^53, where
    // neighbouring integers share one double, so it is refused too.
    if (d != std::floor(d) || std::fabs(d) > kLimit)
        return std::nullopt;
    return qint64(d);
}

// Phrases for the "must be ..." message of readValue, e.g. "must be a whole number or null" for an
// optional Int field.
QString typeName(s::FieldType type) {
    switch (type) {
    case s::FieldType::Int:
        return QStringLiteral("a whole number");
    case s::FieldType::Double:
        return QStringLiteral("a number");
    case s::FieldType::Bool:
        return QStringLiteral("true or false");
    case s::FieldType::Text:
        return QStringLiteral("a text");
    case s::FieldType::Bytes:
        return QStringLiteral("a picture description object");
    case s::FieldType::Date:
        return QStringLiteral("a whole number of milliseconds since 1970");
    case s::FieldType::IntList:
        return QStringLiteral("an array of whole numbers");
    }
    return {};
}

// Reads one content file per read() call into a Source. The file name and error pointer given to
// read() are kept as members so that the nested helpers can report through fail(). The picture
// cache is not cleared between calls, so one reader shares renders across all files of a build.
class SourceReader {
public:
    explicit SourceReader(QString contentDir) : m_dir(std::move(contentDir)) {}

    // Checks the file from the outside in: that it exists and can be read, its JSON syntax, a
    // top-level object with only "note" and "classes", and class names allowed for this file name.
    // Then it reads each allowed class in classNames order. The "note" member is allowed but its
    // value is never read.
    std::optional<Source> read(const QString& name, QString* error) {
        m_name = name;
        m_error = error;
        QFile file(QDir(m_dir).filePath(name + QStringLiteral(".json")));
        if (!file.exists())
            return fail({}, 0, {}, QStringLiteral("missing from the content folder %1").arg(m_dir));
        if (!file.open(QIODevice::ReadOnly))
            return fail({}, 0, {}, QStringLiteral("cannot be read: ") + file.errorString());
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return fail({}, 0, {},
                        QStringLiteral("not valid JSON: %1 at offset %2")
                            .arg(parseError.errorString())
                            .arg(parseError.offset));
        if (!doc.isObject())
            return fail({}, 0, {}, QStringLiteral("the file must hold a JSON object"));
        const QJsonObject top = doc.object();
        for (auto it = top.begin(); it != top.end(); ++it) {
            if (it.key() != QLatin1String("note") && it.key() != QLatin1String("classes"))
                return fail({}, 0, {},
                            QStringLiteral("unknown member \"%1\" (expected \"note\" and \"classes\")")
                                .arg(it.key()));
        }
        if (!top.value("classes").isObject())
            return fail({}, 0, {}, QStringLiteral("member \"classes\" must be an object"));
        const QJsonObject classes = top.value("classes").toObject();
        // An unknown file name gives an empty allowed list, so any class in it is refused and an
        // empty "classes" yields a Source with no tables.
        const QStringList allowed = ContentBuilder::classNames(name);
        for (auto it = classes.begin(); it != classes.end(); ++it) {
            if (!allowed.contains(it.key()))
                return fail(it.key(), 0, {},
                            QStringLiteral("unknown class (this file holds %1)").arg(allowed.join(", ")));
        }

        Source source;
        source.name = name;
        for (const QString& className : allowed) {
            Table table;
            table.schema = schemaNamed(className);
            if (!table.schema)
                return fail(className, 0, {}, QStringLiteral("the program has no schema for this class"));
            // A class missing from the JSON is undefined here; its toArray() is empty, so the
            // class gets a table with zero rows rather than a fault.
            const QJsonValue rows = classes.value(className);
            if (!rows.isUndefined() && !rows.isArray())
                return fail(className, 0, {}, QStringLiteral("a class must hold an array of rows"));
            if (!readRows(*table.schema, rows.toArray(), table))
                return std::nullopt;
            source.tables.push_back(std::move(table));
        }
        return source;
    }

private:
    // Returns nullopt_t so that callers answering an optional can return it directly; with a null
    // error pointer the message is dropped and only the failure remains.
    std::nullopt_t fail(const QString& className, int row, const QString& field, const QString& reason) {
        if (m_error)
            *m_error = fault(m_name, className, row, field, reason);
        return std::nullopt;
    }

    // Turns each row object into values in schema field order and enforces three row rules: no
    // unknown members, a non-empty primary key unique within the class, and uniqueness of the
    // uniqueKeys() combination. seenKeys and seenUnique map each key to the 1-based row that first
    // used it, for the "also row" part of messages.
    bool readRows(const s::Schema& schema, const QJsonArray& rows, Table& table) {
        const QString& className = schema.className;
        const int keyIndex = schema.indexOf(schema.primaryKey);
        QHash<QString, int> seenKeys;
        QHash<QString, int> seenUnique;
        const QStringList unique = uniqueKeys().value(className);

        for (int r = 0; r < rows.size(); ++r) {
            const int rowNumber = r + 1;
            if (!rows.at(r).isObject()) {
                fail(className, rowNumber, {}, QStringLiteral("a row must be a JSON object"));
                return false;
            }
            const QJsonObject object = rows.at(r).toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (schema.indexOf(it.key()) < 0) {
                    fail(className, rowNumber, it.key(), QStringLiteral("unknown field"));
                    return false;
                }
            }
            // Every schema field gets a value, absent members through defaultValue, so each stored
            // row has exactly schema.fields.size() entries and can be indexed with schema.indexOf.
            std::vector<s::Value> values;
            values.reserve(schema.fields.size());
            for (const s::Field& field : schema.fields) {
                std::optional<s::Value> value =
                    readValue(field, object.value(field.name), className, rowNumber);
                if (!value)
                    return false;
                values.push_back(std::move(*value));
            }

            // A missing objectID gets a stable one, so rebuilding the same source gives the same keys.
            if (!object.contains(schema.primaryKey))
                values[keyIndex] = QStringLiteral("%1-%2").arg(className).arg(rowNumber);
            // Keys are compared in text form. An explicit "" in the JSON reaches this check and is
            // refused, while an omitted key was replaced just above.
            const QString key = s::toText(values[keyIndex]);
            if (key.isEmpty()) {
                fail(className, rowNumber, schema.primaryKey, QStringLiteral("must not be empty"));
                return false;
            }
            if (seenKeys.contains(key)) {
                fail(className, rowNumber, schema.primaryKey,
                     QStringLiteral("duplicate %1 \"%2\" (also row %3)")
                         .arg(schema.primaryKey, key)
                         .arg(seenKeys.value(key)));
                return false;
            }
            seenKeys.insert(key, rowNumber);

            // Example for Exam: licenseType 1 and examID 2 give "licenseType 1, examID 2", and a
            // later row with the same pair is refused, pointing at the first. Whole numbers print
            // through QString::number, other values through toText. When any part is absent by
            // isAbsent, the row neither joins nor blocks a comparison, so several rows may leave
            // the combination incomplete.
            if (!unique.isEmpty()) {
                QStringList parts;
                bool absent = false;
                for (const QString& f : unique) {
                    const s::Value& v = values[schema.indexOf(f)];
                    absent = absent || s::isAbsent(v);
                    parts << f + QLatin1Char(' ') +
                                 (std::holds_alternative<qint64>(v) ? QString::number(std::get<qint64>(v))
                                                                    : s::toText(v));
                }
                const QString composite = parts.join(QStringLiteral(", "));
                if (!absent && seenUnique.contains(composite)) {
                    // The fault names the last field of the combination, e.g. examID for Exam.
                    fail(className, rowNumber, unique.last(),
                         QStringLiteral("duplicate of row %1 (%2)")
                             .arg(seenUnique.value(composite))
                             .arg(composite));
                    return false;
                }
                if (!absent)
                    seenUnique.insert(composite, rowNumber);
            }
            table.rows.push_back(std::move(values));
        }
        return true;
    }

    // Converts one JSON member to the field's value type. An undefined member takes the default,
    // and null is accepted only for optional fields. Otherwise the JSON type must match exactly,
    // so "5" for an Int field or 5 for a Text field gets the wrongType message.
    std::optional<s::Value> readValue(const s::Field& field, const QJsonValue& json, const QString& className,
                                      int row) {
        auto wrongType = [&]() -> std::optional<s::Value> {
            return fail(
                className, row, field.name,
                QStringLiteral("must be %1%2")
                    .arg(typeName(field.type), field.optional ? QStringLiteral(" or null") : QString()));
        };
        if (json.isUndefined())
            return defaultValue(field);
        if (json.isNull())
            return field.optional ? std::optional<s::Value>(std::monostate{}) : wrongType();

        switch (field.type) {
        case s::FieldType::Int:
        case s::FieldType::Date: {
            const std::optional<qint64> n = wholeNumber(json);
            return n ? std::optional<s::Value>(*n) : wrongType();
        }
        case s::FieldType::Double:
            return json.isDouble() ? std::optional<s::Value>(json.toDouble()) : wrongType();
        case s::FieldType::Bool:
            return json.isBool() ? std::optional<s::Value>(json.toBool()) : wrongType();
        case s::FieldType::Text:
            return json.isString() ? std::optional<s::Value>(json.toString()) : wrongType();
        // A single item that is not a whole number refuses the whole list with the same type
        // message.
        case s::FieldType::IntList: {
            if (!json.isArray())
                return wrongType();
            s::IntList list;
            for (const QJsonValue& item : json.toArray()) {
                const std::optional<qint64> n = wholeNumber(item);
                if (!n)
                    return wrongType();
                list.append(*n);
            }
            return list;
        }
        case s::FieldType::Bytes: {
            if (!json.isObject())
                return wrongType();
            // Many questions show the same sign: draw each distinct picture once.
            const QByteArray cacheKey = QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
            if (const auto it = m_pictures.constFind(cacheKey); it != m_pictures.constEnd())
                return *it;
            QString reason;
            const std::optional<QByteArray> png = PictureRenderer::render(json.toObject(), &reason);
            // The renderer's reason, such as a bad width, is reported at this row and field.
            if (!png)
                return fail(className, row, field.name, reason);
            // Only successful renders are cached; a failed one stops the read anyway.
            m_pictures.insert(cacheKey, *png);
            return *png;
        }
        }
        // Reached only for a type value outside the enumerators handled above.
        return wrongType();
    }

    QString m_dir;
    QString m_name;
    // Set by each read() call; may be null, in which case faults are not worded.
    QString* m_error = nullptr;
    // Compact JSON of a picture description mapped to its PNG bytes.
    QHash<QByteArray, QByteArray> m_pictures;
};

// The rules that span rows and files: every licence's question set holds its critical and most-failed
// questions and can fill its random exams; exam slots and sign references point at rows that exist.
class CrossChecker {
public:
    // Keeps a reference to the vector, so the sources must outlive the checker; build() uses it as
    // a temporary within one statement.
    explicit CrossChecker(const std::vector<Source>& sources) : m_sources(sources) {}

    // Indexes the Question table by questionID, then checks each licence, the exam files and the
    // sign references in that order, stopping at the first fault. Without a QRVQuestion600 source
    // holding a Question table nothing is checked and true is answered, since every later check
    // relies on m_questions.
    bool check(QString* error) {
        m_error = error;
        const Source* questions = source(QStringLiteral("QRVQuestion600"));
        const Table* table = questions ? questions->table(QStringLiteral("Question")) : nullptr;
        if (!table)
            return true;
        const s::Schema& schema = *table->schema;
        const int idIndex = schema.indexOf(QStringLiteral("questionID"));
        const int typeIndex = schema.indexOf(QStringLiteral("questionType"));
        for (size_t r = 0; r < table->rows.size(); ++r) {
            const auto& row = table->rows[r];
            // The row is stored 1-based to match the numbering in fault messages. The values
            // pointer aims into table->rows, which is not modified while the checker works.
            m_questions.insert(s::toInt(row[idIndex]), {int(r) + 1, s::toInt(row[typeIndex]), &row});
        }
        m_questionSchema = &schema;
        for (const QRVLicenseType& license : QRVLicenseType::allCases()) {
            if (!checkLicence(license))
                return false;
        }
        return checkExams() && checkSignReferences();
    }

private:
    // One question as the checks need it: its 1-based row for messages, its questionType for topic
    // pools, and its values for reading the licence flags.
    struct Question {
        int row = 0;
        qint64 type = 0;
        const std::vector<s::Value>* values = nullptr;
    };

    const Source* source(const QString& name) const {
        for (const Source& src : m_sources) {
            if (src.name == name)
                return &src;
        }
        return nullptr;
    }

    bool fail(const QString& file, const QString& className, int row, const QString& field,
              const QString& reason) {
        if (m_error)
            *m_error = fault(file, className, row, field, reason);
        return false;
    }

    // The flag that puts a question into the licence's set; B2 to F use every question.
    static QString licenceFlag(QRVLicenseType license) {
        switch (license.value()) {
        case QRVLicenseType::motoA1:
            return QStringLiteral("isBelongA1");
        case QRVLicenseType::motoA2:
            return QStringLiteral("isBelongA2");
        case QRVLicenseType::motoA3:
        case QRVLicenseType::motoA4:
            return QStringLiteral("isBelongA3A4");
        case QRVLicenseType::otoB1:
            return QStringLiteral("isBelongB1");
        // An empty flag means the licence takes every question; belongs() treats it as always
        // true.
        default:
            return {};
        }
    }

    bool belongs(const Question& q, const QString& flag) const {
        // With a flag, the question's boolean column of that name decides membership.
        return flag.isEmpty() || s::toBool((*q.values)[m_questionSchema->indexOf(flag)]);
    }

    // Also false when no question has this ID.
    bool inLicence(QRVLicenseType license, qint64 questionID) const {
        const auto it = m_questions.constFind(questionID);
        return it != m_questions.constEnd() && belongs(*it, licenceFlag(license));
    }

    // Runs three checks for one licence. Every critical question and every most-failed question
    // must exist and be in the licence's set. Then each slice of the licence's random-exam
    // structure must hold enough questions of its topics within that set.
    bool checkLicence(QRVLicenseType license) {
        const QString file = QStringLiteral("QRVQuestion600");
        const QString cls = QStringLiteral("Question");
        const QString flag = licenceFlag(license);
        const QString name = license.shortName();
        // Answers false at the first bad ID. A missing question reports row 0, so its message
        // names only the file, class and field.
        auto requireAll = [&](const std::vector<qint64>& ids, const QString& what) {
            for (qint64 id : ids) {
                const auto it = m_questions.constFind(id);
                if (it == m_questions.constEnd())
                    return fail(file, cls, 0, QStringLiteral("questionID"),
                                QStringLiteral("%1 question %2 of licence %3 does not exist")
                                    .arg(what)
                                    .arg(id)
                                    .arg(name));
                if (!belongs(*it, flag))
                    return fail(
                        file, cls, it->row, flag,
                        QStringLiteral("%1 question %2 of licence %3 is not in the licence's question set")
                            .arg(what)
                            .arg(id)
                            .arg(name));
            }
            return true;
        };
        const std::vector<qint64>& critical = license.specialQuestionIDs();
        if (!requireAll(critical, QStringLiteral("critical")) ||
            !requireAll(QRVLicenseType::mostFailedQuestionIDs(QRVQuestionBank::bank600, license),
                        QStringLiteral("most-failed")))
            return false;

        for (const QRVExamStructure& slice :
             QRVExamStructure::structures(QRVQuestionBank::bank600, license)) {
            QSet<qint64> topics;
            for (const QRVQuestionType& t : slice.questionTypes)
                topics.insert(t.rawValue());
            // Slices that include the critical-question topic are skipped and not sized here.
            if (topics.contains(QRVQuestionType::specialQuestion))
                continue;
            int pool = 0;
            for (const Question& q : m_questions) {
                if (topics.contains(q.type) && belongs(q, flag))
                    ++pool;
            }
            // The random exam leaves its drawn critical question out of the pools; a slice must fill without
            // it.
            const bool criticalInSlice = std::any_of(critical.begin(), critical.end(), [&](qint64 id) {
                const auto it = m_questions.constFind(id);
                return it != m_questions.constEnd() && topics.contains(it->type);
            });
            // The deduction applies when any critical question's type is one of the slice's
            // topics. Example: a slice of 8 questions whose topics hold 9 questions of the set
            // gives usable 8 and passes; with 8 in the set it gives 7 and fails.
            const int usable = pool - (criticalInSlice ? 1 : 0);
            if (usable < slice.questionNum) {
                QStringList titles;
                for (const QRVQuestionType& t : slice.questionTypes)
                    titles << QStringLiteral("%1 (%2)").arg(t.rawValue()).arg(t.title());
                // The fault points at the licence's flag column, or at questionType for licences
                // that take every question, since only the topic can then be short.
                return fail(file, cls, 0, flag.isEmpty() ? QStringLiteral("questionType") : flag,
                            QStringLiteral("licence %1 has %2 usable questions of topic %3, too few for its "
                                           "random-exam slice of %4")
                                .arg(name)
                                .arg(usable)
                                .arg(titles.join(", "))
                                .arg(slice.questionNum));
            }
        }
        return true;
    }

    // Collects each (licenseType, examID) pair of the Exam table, refusing a licenseType that
    // fromRawValue does not recognise. Each ExamQuestion row must then name a collected pair and a
    // question in that licence's set. The check passes when the QRVExam600 source is absent.
    bool checkExams() {
        const QString file = QStringLiteral("QRVExam600");
        const Source* exams = source(file);
        if (!exams)
            return true;
        QSet<QPair<qint64, qint64>> known;
        if (const Table* t = exams->table(QStringLiteral("Exam"))) {
            const int lic = t->schema->indexOf(QStringLiteral("licenseType"));
            const int id = t->schema->indexOf(QStringLiteral("examID"));
            for (size_t r = 0; r < t->rows.size(); ++r) {
                const qint64 raw = s::toInt(t->rows[r][lic]);
                if (!QRVLicenseType::fromRawValue(raw))
                    return fail(file, QStringLiteral("Exam"), int(r) + 1, QStringLiteral("licenseType"),
                                QStringLiteral("%1 is not a licence class (1 to 10)").arg(raw));
                known.insert({raw, s::toInt(t->rows[r][id])});
            }
        }
        if (const Table* t = exams->table(QStringLiteral("ExamQuestion"))) {
            const QString cls = QStringLiteral("ExamQuestion");
            const int lic = t->schema->indexOf(QStringLiteral("licenseType"));
            const int id = t->schema->indexOf(QStringLiteral("examID"));
            const int question = t->schema->indexOf(QStringLiteral("questionID"));
            for (size_t r = 0; r < t->rows.size(); ++r) {
                const auto& row = t->rows[r];
                const qint64 raw = s::toInt(row[lic]);
                const qint64 examID = s::toInt(row[id]);
                if (!known.contains({raw, examID}))
                    return fail(file, cls, int(r) + 1, QStringLiteral("examID"),
                                QStringLiteral("no exam %1 of licence type %2").arg(examID).arg(raw));
                const qint64 questionID = s::toInt(row[question]);
                // The pair was found in known, and every licence value in it passed fromRawValue
                // above, so the optional holds a value here.
                const QRVLicenseType license = *QRVLicenseType::fromRawValue(raw);
                if (!inLicence(license, questionID))
                    return fail(file, cls, int(r) + 1, QStringLiteral("questionID"),
                                QStringLiteral("question %1 is not in the question set of licence %2")
                                    .arg(questionID)
                                    .arg(license.shortName()));
            }
        }
        return true;
    }

    // Every QuestionSignReference row must name an existing question and a signID present in the
    // Sign table. Signs for which toOptionalText gives no value are left out of the set, so no
    // reference can match them. The check passes when either table is absent.
    bool checkSignReferences() {
        const Source* signs = source(QStringLiteral("QRVSign"));
        const Source* references = source(QStringLiteral("QRVQuestionSignReference"));
        const Table* signTable = signs ? signs->table(QStringLiteral("Sign")) : nullptr;
        const Table* refTable =
            references ? references->table(QStringLiteral("QuestionSignReference")) : nullptr;
        if (!signTable || !refTable)
            return true;
        QSet<QString> signIDs;
        const int signIndex = signTable->schema->indexOf(QStringLiteral("signID"));
        for (const auto& row : signTable->rows) {
            if (const std::optional<QString> id = s::toOptionalText(row[signIndex]))
                signIDs.insert(*id);
        }
        const QString file = QStringLiteral("QRVQuestionSignReference");
        const QString cls = QStringLiteral("QuestionSignReference");
        const int question = refTable->schema->indexOf(QStringLiteral("questionID"));
        const int sign = refTable->schema->indexOf(QStringLiteral("signID"));
        for (size_t r = 0; r < refTable->rows.size(); ++r) {
            const qint64 questionID = s::toInt(refTable->rows[r][question]);
            if (!m_questions.contains(questionID))
                return fail(file, cls, int(r) + 1, QStringLiteral("questionID"),
                            QStringLiteral("no question %1").arg(questionID));
            const QString signID = s::toText(refTable->rows[r][sign]);
            if (!signIDs.contains(signID))
                return fail(file, cls, int(r) + 1, QStringLiteral("signID"),
                            QStringLiteral("no sign \"%1\"").arg(signID));
        }
        return true;
    }

    // Reference to the vector given to the constructor.
    const std::vector<Source>& m_sources;
    QString* m_error = nullptr;
    // Filled at the start of check(); the licence, exam and sign checks read it, so they run only
    // after it is built, as does m_questionSchema.
    QHash<qint64, Question> m_questions;
    const s::Schema* m_questionSchema = nullptr;
};

// Removes the database file together with its -journal, -wal and -shm companions. QFile::remove
// answers false for a missing file, which is ignored here.
void removeDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Writes one content file in one transaction; answers the reason when it fails.
std::optional<QString> writeSource(const Source& source, const QString& path, const QByteArray& key) {
    // Clears any earlier part file first, so the database is created fresh rather than opened over
    // older rows.
    removeDatabaseFiles(path);
    s::OpenOptions options;
    options.path = path;
    options.key = key;
    options.readOnly = false;
    options.schemaVersion = 1;
    // Each file is opened with every stored schema, not only the classes it holds.
    options.schemas = QRVStoredClasses::allSchemas();
    QString openError;
    std::unique_ptr<s::Database> db = s::Database::open(options, &openError);
    if (!db)
        return QStringLiteral("cannot be created: ") + openError;
    QString failedAt;
    // All rows of all tables of this source go through one write call. The first refused add ends
    // the callback with false, and failedAt names its class and 1-based row.
    const bool written = db->write([&](s::WriteTransaction& tx) {
        for (const Table& table : source.tables) {
            for (size_t r = 0; r < table.rows.size(); ++r) {
                if (!tx.add(table.schema->className, table.rows[r])) {
                    failedAt = QStringLiteral("class %1, row %2").arg(table.schema->className).arg(r + 1);
                    return false;
                }
            }
        }
        return true;
    });
    // Closes the database before the caller renames or removes the file.
    db.reset();
    if (!written)
        return QStringLiteral("the rows could not be written") +
               (failedAt.isEmpty() ? QString() : QStringLiteral(" (") + failedAt + QLatin1Char(')'));
    return std::nullopt;
}

} // namespace

// Also the order in which build() reads and writes the files.
const QStringList& ContentBuilder::fileNames() {
    static const QStringList names = {
        "QRVQuestion600", "QRVExam600",   "QRVSign", "QRVQuestionSignReference",
        "QRVTip",         "QRVTipTheory", "QRVLaw",  "QRVAdministrativeDivision"};
    return names;
}

// An unknown file name gives an empty list.
QStringList ContentBuilder::classNames(const QString& fileName) {
    static const QHash<QString, QStringList> classes = {
        {"QRVQuestion600", {"Question"}},
        {"QRVExam600", {"Exam", "ExamQuestion"}},
        {"QRVSign", {"Sign"}},
        {"QRVQuestionSignReference", {"QuestionSignReference"}},
        {"QRVTip", {"TipCategory", "Tip"}},
        {"QRVTipTheory", {"TipTheory"}},
        {"QRVLaw", {"LawCommonCategory", "LawCategory", "Law"}},
        {"QRVAdministrativeDivision", {"Province", "District", "Ward"}},
    };
    return classes.value(fileName);
}

// Reads "databaseKey" as text. A missing or non-string member gives an empty key, which the length
// check then refuses. The length counts UTF-8 bytes, so 64 ASCII characters pass but 64 characters
// with accents do not.
std::optional<QByteArray> ContentBuilder::keyFromConfiguration(const QString& configPath, QString* error) {
    auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
        if (error)
            *error = configPath + QStringLiteral(": ") + reason;
        return std::nullopt;
    };
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read: ") + file.errorString());
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("not a JSON object"));
    const QByteArray key = doc.object().value("databaseKey").toString().toUtf8();
    if (key.size() != kKeyBytes)
        return fail(
            QStringLiteral("\"databaseKey\" must be a text of %1 bytes, as the app requires; it has %2")
                .arg(kKeyBytes)
                .arg(key.size()));
    return key;
}

// The key is checked before any file is read. All sources are read and cross-checked before the
// output folder is touched. One SourceReader serves every file, so pictures repeated across files
// render once. Each call starts by clearing the previous error.
bool ContentBuilder::build(const QString& contentDir, const QString& outputDir) {
    m_error.clear();
    if (m_key.size() != kKeyBytes) {
        m_error = QStringLiteral("the database key must be %1 bytes, as the app requires; it has %2")
                      .arg(kKeyBytes)
                      .arg(m_key.size());
        return false;
    }
    SourceReader reader(contentDir);
    std::vector<Source> sources;
    for (const QString& name : fileNames()) {
        std::optional<Source> source = reader.read(name, &m_error);
        if (!source)
            return false;
        sources.push_back(std::move(*source));
    }
    if (!CrossChecker(sources).check(&m_error))
        return false;

    if (!QDir().mkpath(outputDir)) {
        m_error = QStringLiteral("%1: the output folder cannot be created").arg(outputDir);
        return false;
    }
    const QDir out(outputDir);
    QStringList written;
    // Removes every part written so far, including the one that just failed, with its companion
    // files.
    auto discard = [&]() {
        for (const QString& path : written)
            removeDatabaseFiles(path);
    };
    for (const Source& source : sources) {
        const QString part = out.filePath(source.name + QStringLiteral(".realm.part"));
        written << part;
        if (const std::optional<QString> reason = writeSource(source, part, m_key)) {
            m_error = source.name + QStringLiteral(".realm: ") + *reason;
            discard();
            return false;
        }
    }
    // Everything is written: only now replace the files, each in one rename.
    for (const Source& source : sources) {
        const QString part = out.filePath(source.name + QStringLiteral(".realm.part"));
        std::error_code ec;
        // std::filesystem::rename replaces an existing .realm file at the target. The error_code
        // overload reports a failure here instead of throwing.
        std::filesystem::rename(part.toStdString(),
                                out.filePath(source.name + QStringLiteral(".realm")).toStdString(), ec);
        if (ec) {
            m_error = source.name + QStringLiteral(".realm: cannot be put in place: ") +
                      QString::fromStdString(ec.message());
            discard();
            return false;
        }
    }
    return true;
}
