// From the About tab through the community screens as a learner goes: the notification list with its pictures
// and a notification followed, the feedback form with a picture picked and sent, and the ads explanation; in
// the light and the dark look, with a screenshot of every screen (build/screenshots/community-*.png).
#include "AppTestSupport.h"
#include "Common/QRVThemeManager.h"
#include "Managers/QRVContentPagingCloudFetcher.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Scenes/About/QRVAboutViewController.h"
#include "Scenes/Ads/KVNRewardAdOptInIntroViewController.h"
#include "Scenes/Feedback/QKUserFeedbackFormViewController.h"
#include "Scenes/Notification/QRVNotificationItemTableViewCell.h"
#include "Scenes/Notification/QRVNotificationViewController.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"
#include "support/PictureServer.h"
#include "support/Screenshots.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

namespace cloud = platform::cloud;
using platform::ui::InterfaceStyle;
using platform::ui::ProgressOverlay;

// A notification's picture: a coloured disc with a short label, as the team's pictures are.
QByteArray notificationPicture(const QColor& colour, const QString& label) {
    // Draws a 240 by 240 picture filled with a diagonal gradient running from a lighter to a
    // darker shade of the colour, with the label in white bold 84-pixel letters at its centre, and
    // returns it encoded as PNG bytes.
    QImage image(240, 240, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 240, 240);
    gradient.setColorAt(0, colour.lighter(130));
    gradient.setColorAt(1, colour.darker(120));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(84);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, label);
    // The painter is ended before the image is saved so that everything drawn is in the image when
    // it is encoded.
    p.end();
    // The PNG is written into memory through a buffer over the byte array, so the bytes can go
    // straight to the picture server or back through QImage::fromData.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each walk opens a new tab bar on the stored B2 licence and goes from the About tab through the
// community screens.
class CommunityWalkthroughTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The shared image loader is reset on both sides of a test so that no picture loaded in
        // one test is on hand in the next.
        platform::net::ImageLoader::resetShared();
        storeLicense(QRVLicenseType::otoB2);
    }
    void TearDown() override {
        ProgressOverlay::dismiss();
        QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Unspecified);
        AppTest::TearDown();
        platform::net::ImageLoader::resetShared();
    }

    // Waiting and flushing deferred deletes first keeps screens that have already left out of the
    // readability check and the picture. The number asks for at least that many readable labels on
    // each screen.
    void shoot(const QString& name, int readableLabels) {
        // The pointer rests in the middle of the screen, so that no button keeps the hover look of a tap.
        QTest::mouseMove(window->windowHandle(), window->rect().center());
        QTest::qWait(60);
        flushDeletes();
        expectLabelsReadable(window.get(), readableLabels);
        saveScreenshot(window.get(), "community-" + name + ".png");
    }

    // The team's recent notifications, each with its picture on the picture server.
    void publishNotifications(PictureServer& pictures) {
        // The fields in link are merged into the notification's document; an empty link gives a
        // notification with no action.
        struct Item {
            const char* id;
            const char* title;
            const char* message;
            QColor colour;
            const char* label;
            cloud::Fields link;
        };
        const Item items[] = {
            {"lich-thi",
             "Lịch thi sát hạch tháng này",
             "Các trung tâm đã công bố lịch thi lý thuyết và thực hành hạng B2. Xem ngay để đăng ký kịp "
             "thời.",
             QColor("#2f6fd6"),
             "B2",
             {{"actionType", "QRV_ExternalBrowserRUL"}, {"targetURL", "https://example.com/lich-thi"}}},
            {"cau-hoi",
             "Câu hỏi điểm liệt hay sai",
             "Ôn lại câu 12 mà nhiều bạn trả lời sai nhất tuần qua.",
             QColor("#d93a3a"),
             "12",
             {{"actionType", "QRV_InternalContent"}, {"contentType", "QRV_Question"}, {"contentID", "12"}}},
            {"meo-thi",
             "Mẹo nhớ biển báo",
             "Ba cách nhớ nhanh các nhóm biển báo cấm, nguy hiểm và hiệu lệnh.",
             QColor("#2fa35a"),
             "✓",
             {}},
            {"cap-nhat",
             "Ứng dụng có phiên bản mới",
             "Sửa lỗi và cải thiện tốc độ khi làm bài thi thử.",
             QColor("#f29b2e"),
             "1.1",
             {}},
        };
        // Each document is stored under its item's id, which is also used in the picture path.
        std::vector<std::pair<QString, cloud::Fields>> documents;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // age is raised before it is used, so the four items are published 7, 14, 21 and 28 hours
        // before now; the first item is the newest.
        int age = 0;
        for (const Item& item : items) {
            const QString path = QString("/notifications/%1.png").arg(item.id);
            pictures.setPicture(path, notificationPicture(item.colour, item.label));
            cloud::Fields fields{
                {"publishStatus", qint64(1)},
                {"isiOS", true},
                {"publishAt", cloud::Timestamp::fromDateTime(now.addSecs(-3600 * (++age * 7)))},
                {"imageURL", pictures.url(path).toString()},
                {"title", item.title},
                {"message", item.message}};
            // insert_or_assign lets a link field replace a base field that has the same key.
            for (const auto& [key, value] : item.link)
                fields.insert_or_assign(key, value);
            documents.push_back({item.id, fields});
        }
        // set gives a false value when the write succeeds, and the assertion relies on that.
        ASSERT_FALSE(services->console().set("Notifications", documents));
    }

    // The About tab of a new tab bar, as the learner reaches it.
    QRVAboutViewController* openAboutTab() {
        // The EXPECT checks are used instead of ASSERT because gtest allows ASSERT only in
        // functions returning void. The caller then fails on the null result. The About tab is the
        // third of the three tab buttons.
        QRVGUIManager::showRootViewController();
        flushDeletes();
        auto* tabBar = qobject_cast<QRVTabBarViewController*>(window->rootViewController());
        EXPECT_TRUE(tabBar);
        if (!tabBar)
            return nullptr;
        const QList<QAbstractButton*> tabs = tabBar->tabBar()->findChildren<QAbstractButton*>("tabButton");
        EXPECT_EQ(tabs.size(), 3);
        if (tabs.size() != 3)
            return nullptr;
        tap(tabs[2]);
        return waitForTop<QRVAboutViewController>();
    }

    // Every row is scrolled to the middle, and events are processed, so that the table builds its
    // cell before the cell's labels are read. The first row that has a label with exactly that
    // text is tapped. If no row matches, a non-fatal failure is recorded and the caller's
    // waitForTop then fails.
    void tapAboutRow(QRVAboutViewController* about, const QString& title) {
        platform::ui::TableView* table = about->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section)
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                table->scrollToRow({section, row}, platform::ui::TableView::ScrollPosition::Middle, false);
                QCoreApplication::processEvents();
                platform::ui::TableViewCell* cell = table->cellForRow({section, row});
                for (const platform::ui::Label* label : cell->findChildren<platform::ui::Label*>())
                    if (label->text() == title) {
                        tap(cell);
                        return;
                    }
            }
        ADD_FAILURE() << "no row " << title.toStdString();
    }

    void walk(InterfaceStyle style, const QString& look) {
        QRVThemeManager::shared().setUserInterfaceStyle(style);
        PictureServer pictures(notificationPicture(Qt::gray, "?"));
        publishNotifications(pictures);

        QRVAboutViewController* about = openAboutTab();
        ASSERT_TRUE(about);
        shoot("about-" + look, 10);

        // The notification list, from the bar, with every picture in.
        QAbstractButton* bell = button("Thông báo");
        ASSERT_TRUE(bell);
        tap(bell);
        auto* list = waitForTop<QRVNotificationViewController>();
        ASSERT_TRUE(list);
        // Events are processed once the fetcher reports its data, so the rows exist before they
        // are counted: one row for each of the four published items.
        ASSERT_TRUE(waitFor([&] { return list->fetcher()->isDidLoadData; }));
        QCoreApplication::processEvents();
        ASSERT_EQ(list->tableView()->numberOfRows(0), 4);
        QList<QRVNotificationItemTableViewCell*> cells;
        for (int row = 0; row < 4; ++row)
            cells << qobject_cast<QRVNotificationItemTableViewCell*>(list->tableView()->cellForRow({0, row}));
        ASSERT_FALSE(cells.contains(nullptr));
        // The wait ends only when every cell shows a pixmap, that is, once all four pictures have
        // arrived from the picture server.
        ASSERT_TRUE(waitFor([&] {
            return std::all_of(cells.begin(), cells.end(),
                               [](auto* cell) { return !cell->imgImage->pixmap().isNull(); });
        }));
        shoot("notifications-" + look, 12);

        // A notification's link is followed from the list, and the way back leads to it again.
        tap(cells[1]);
        // This waits only for the list to leave the top, whatever screen the link opens.
        ASSERT_TRUE(waitFor([&] { return top() != list; }));
        shoot("notification-question-" + look, 4);
        // Two taps on back: the first returns to the same list object, the second to the same
        // About screen.
        tapBack();
        ASSERT_EQ(waitForTop<QRVNotificationViewController>(), list);
        tapBack();
        ASSERT_EQ(waitForTop<QRVAboutViewController>(), about);

        // The feedback form, with a picture from the library.
        tapAboutRow(about, "Báo lỗi, gửi góp ý");
        auto* form = waitForTop<QKUserFeedbackFormViewController>();
        ASSERT_TRUE(form);
        shoot("feedback-form-empty-" + look, 3);
        // The first part of the text is typed as key clicks; the accented part is inserted
        // straight into the field.
        QTest::keyClicks(form->txvContent, "Cau 12 hien thi sai hinh");
        form->txvContent->insertPlainText(" — ảnh minh hoạ bị mờ khi phóng to.");
        QTest::keyClicks(form->txfEmail, "lan@example.com");
        tap(form->btnChooseImage.data());
        auto* picker = waitForTop<platform::ui::ImagePickerController>();
        ASSERT_TRUE(picker);
        // The picture is saved as a real file in the test's home so the picker can be handed a
        // path.
        const QString screenshot = home.filePath("man-hinh.png");
        ASSERT_TRUE(QImage::fromData(notificationPicture(QColor("#6c5ce7"), "12")).save(screenshot));
        picker->pick(screenshot);
        ASSERT_EQ(waitForTop<QKUserFeedbackFormViewController>(), form);
        ASSERT_FALSE(form->imgImage->pixmap().isNull());
        // What is typed and the hints stand out from the fields in either look.
        for (QWidget* field :
             {static_cast<QWidget*>(form->txvContent.data()), static_cast<QWidget*>(form->txfEmail.data())}) {
            // Lightness runs from 0 to 255. For example, black text on a white base differs by
            // 255, which passes the bar of 150 for typed text; hints need only a difference of 60.
            const QPalette colours = field->palette();
            EXPECT_GT(std::abs(colours.color(QPalette::Text).lightness() -
                               colours.color(QPalette::Base).lightness()),
                      150);
            EXPECT_GT(std::abs(colours.color(QPalette::PlaceholderText).lightness() -
                               colours.color(QPalette::Base).lightness()),
                      60);
        }
        shoot("feedback-form-" + look, 3);
        // Sending shows a success overlay. The form has left by the time the About screen is back
        // on top.
        tap(button("↩"));
        ASSERT_TRUE(waitFor([] {
            return ProgressOverlay::current() &&
                   ProgressOverlay::current()->state() == ProgressOverlay::State::Success;
        }));
        shoot("feedback-sent-" + look, 1);
        ASSERT_EQ(waitForTop<QRVAboutViewController>(), about);
        // The overlay is dismissed and waited out so that it cannot sit over the next row that is
        // tapped.
        ProgressOverlay::dismiss();
        ASSERT_TRUE(waitOutOverlay());

        // Why the app shows ads, and back.
        tapAboutRow(about, "Vì sao bạn thấy quảng cáo?");
        auto* intro = waitForTop<KVNRewardAdOptInIntroViewController>();
        ASSERT_TRUE(intro);
        shoot("ads-explanation-" + look, 2);
        tap(intro->btnClose.data());
        ASSERT_EQ(waitForTop<QRVAboutViewController>(), about);

        // Removing the root and flushing deletes lets the second walk build a new tab bar from
        // scratch.
        window->setRootViewController(nullptr);
        flushDeletes();
    }
};

} // namespace

// Both looks run in one test, so the stored feedback and the analytics file gather entries from
// both walks.
TEST_F(CommunityWalkthroughTest, FromAboutThroughTheCommunityScreensLightAndDark) {
    walk(InterfaceStyle::Light, "light");
    walk(InterfaceStyle::Dark, "dark");

    // Each walk sent one feedback with a picture attached, so there are two documents, each with
    // an image URL. The click event is counted twice, once per look.
    std::vector<cloud::DocumentSnapshot> feedbacks;
    ASSERT_FALSE(services->console().query(cloud::Query("UserFeedbacks"), feedbacks));
    ASSERT_EQ(feedbacks.size(), 2u);
    for (const cloud::DocumentSnapshot& feedback : feedbacks) {
        EXPECT_EQ(feedback.data().at("invocationType").text(), QString("Directly"));
        EXPECT_TRUE(feedback.data().count("imageURL"));
    }
    EXPECT_EQ(analytics("event", "NOTI_CLICK_LISTING_QRV_InternalContent_cau-hoi").size(), 2);
}
