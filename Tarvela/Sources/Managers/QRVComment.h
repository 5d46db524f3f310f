#pragma once

#include "Data/QRVModel.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Value.h"

#include <QString>

#include <memory>
#include <optional>

class QRVUser;

// One learner's comment on a theory question, a document of "QuestionComments". Comments are made either by
// make() for posting or from a read document; there is no empty comment.
class QRVComment : public QRVModel, public QRVCloudRecordProtocol {
public:
    QRVComment() = delete;
    // The list reader's record: the document's identifier and snapshot, then its data.
    explicit QRVComment(const platform::cloud::DocumentSnapshot& documentSnapshot);
    ~QRVComment() override;

    // A comment to post; none when the question, the author or the text is missing. The text is kept as
    // typed.
    static std::shared_ptr<QRVComment> make(std::optional<qint64> questionID, std::shared_ptr<QRVUser> user,
                                            std::optional<QString> content);

    // documentID, documentSnapshot and createAt come with the cloud record.
    std::optional<qint64> questionID;
    // Higher sorts first; only the service's administrators pin.
    std::optional<qint64> pinIndex;
    std::shared_ptr<QRVUser> user;
    std::optional<QString> content;

    // The document to add: "questionID", "pinIndex" (0 without one), "content" (when there is one), the
    // author map and the server's "createAt". None without a question or author, or once the author's
    // account is gone.
    std::optional<platform::cloud::Fields> dictionaryForCreate() const;
    // Fills the fields found in the data; a value of another type leaves its field as it was.
    void parseData(const platform::cloud::Fields* data);

private:
    QRVComment(qint64 questionID, std::shared_ptr<QRVUser> user, QString content);
};
