// The notification record: read from a "Notifications" document and built from a tapped push.
#include "Managers/QKNotification.h"
#include "Managers/QRVNotification.h"

#include <gtest/gtest.h>

namespace {

namespace cloud = platform::cloud;

cloud::DocumentSnapshot document(const QString& id, cloud::Fields fields) {
    return cloud::DocumentSnapshot("Notifications", id,
                                   std::make_shared<const cloud::Fields>(std::move(fields)));
}

const QDateTime kCreated(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
const QDateTime kPublished(QDate(2024, 5, 2), QTime(9, 30), Qt::UTC);

} // namespace

TEST(NotificationRecord, ReadsADocumentsFieldsAndContentLink) {
    const QRVNotification notification(
        document("doc-1", {{"documentID", "noti-7"},
                           {"createAt", cloud::Timestamp::fromDateTime(kCreated)},
                           {"publishAt", cloud::Timestamp::fromDateTime(kPublished)},
                           {"publishStatus", qint64(1)},
                           {"imageURL", "https://example.com/a.png"},
                           {"title", "Ưu đãi học phí"},
                           {"message", "Giảm 10%"},
                           {"actionType", "QRV_InternalContent"},
                           {"contentType", "QRV_Question"},
                           {"contentID", "12"}}));

    // The document is addressed by its own identifier; the data's name for it only names it in analytics.
    EXPECT_EQ(notification.documentID, QString("doc-1"));
    EXPECT_EQ(notification.namedDocumentID, QString("noti-7"));
    EXPECT_EQ(notification.analyticsDocumentID(), QString("noti-7"));
    ASSERT_TRUE(notification.documentSnapshot);
    EXPECT_EQ(notification.documentSnapshot->id(), "doc-1");
    EXPECT_EQ(notification.createAt, kCreated);
    EXPECT_EQ(notification.publishAt, kPublished);
    EXPECT_EQ(notification.publishStatus, QRVContentEnableStatus::enable);
    EXPECT_EQ(notification.imageURL, QUrl("https://example.com/a.png"));
    EXPECT_EQ(notification.title, QString("Ưu đãi học phí"));
    EXPECT_EQ(notification.message, QString("Giảm 10%"));
    EXPECT_EQ(notification.actionType, QRVActionType::internalContent);
    EXPECT_EQ(notification.internalContentType, QRVContentType::question);
    EXPECT_EQ(notification.internalContentID, QString("12"));
    EXPECT_FALSE(notification.payload);
}

TEST(NotificationRecord, SkipsUnknownStatusesAndWronglyTypedValues) {
    const QRVNotification notification(document("doc-2", {{"publishStatus", qint64(5)},
                                                          {"imageURL", qint64(3)},
                                                          {"title", qint64(1)},
                                                          {"publishAt", "today"}}));
    EXPECT_EQ(notification.documentID, QString("doc-2"));
    EXPECT_EQ(notification.analyticsDocumentID(), QString("doc-2"));
    EXPECT_FALSE(notification.publishStatus);
    EXPECT_FALSE(notification.imageURL);
    EXPECT_FALSE(notification.title);
    EXPECT_FALSE(notification.publishAt);

    const QRVNotification missing(cloud::DocumentSnapshot("Notifications", "gone", nullptr));
    EXPECT_EQ(missing.documentID, QString("gone"));
    EXPECT_FALSE(missing.title);
}

TEST(NotificationRecord, APushKeepsItsAlertUnlessThePayloadNamesItsOwn) {
    const QVariantMap alertOnly{
        {"aps",
         QVariantMap{{"alert", QVariantMap{{"title", "Tiêu đề"}, {"body", "Nội dung"}}}, {"badge", 3}}},
        {"actionType", "QRV_ExternalBrowserRUL"},
        {"targetURL", "https://example.com/bai-viet"},
        {"documentID", "noti-9"}};
    const QRVNotification fromAlert(QKNotification(alertOnly), QRVActionType::externalBrowserURL);
    EXPECT_EQ(fromAlert.title, QString("Tiêu đề"));
    EXPECT_EQ(fromAlert.message, QString("Nội dung"));
    EXPECT_EQ(fromAlert.badge, 3);
    EXPECT_EQ(fromAlert.payload, alertOnly);
    EXPECT_EQ(fromAlert.actionType, QRVActionType::externalBrowserURL);
    EXPECT_EQ(fromAlert.extBrowserURL, QUrl("https://example.com/bai-viet"));
    EXPECT_EQ(fromAlert.documentID, QString("noti-9"));

    QVariantMap ownKeys = alertOnly;
    ownKeys.insert("title", "Tiêu đề riêng");
    ownKeys.insert("message", "Nội dung riêng");
    const QRVNotification overridden(QKNotification(ownKeys), QRVActionType::externalBrowserURL);
    EXPECT_EQ(overridden.title, QString("Tiêu đề riêng"));
    EXPECT_EQ(overridden.message, QString("Nội dung riêng"));
}
