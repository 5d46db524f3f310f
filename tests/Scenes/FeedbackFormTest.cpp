// The feedback form: its title, the blank-content alert, the record it sends, its picture, and that it closes
// only when the feedback reached the cloud.
#include "App/AppTestSupport.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Managers/QRVCloudFailure.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "Scenes/Feedback/QKUserFeedbackFormViewController.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

namespace cloud = platform::cloud;
using Form = QKUserFeedbackFormViewController;
using Manager = QKUserFeedbackManagerV2;
using platform::ui::ProgressOverlay;

// Returns a pixmap of one solid colour. The centre-pixel checks depend on the fill being uniform,
// whether the pixmap is passed as the screenshot or saved as a picked file.
QPixmap filled(const QColor& colour, QSize size) {
    QPixmap image(size);
    image.fill(colour);
    return image;
}

// Fixture with the app's window and a navigation controller whose root is a plain screen. That
// screen is the opener the form is presented from and must return to.
class FeedbackFormTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto root = std::make_unique<platform::ui::ViewController>();
        opener = root.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(root)));
        // Lets the window settle before the first presentation.
        QCoreApplication::processEvents();
    }
    // Dismisses any overlay left by a send. It also resets the static extra attributes so that one
    // test's "licenseType" does not reach the next test's record.
    void TearDown() override {
        ProgressOverlay::dismiss();
        Manager::extraAttributes.reset();
        AppTest::TearDown();
    }

    // Presents the form from the opener as a screenshot-capture invocation, which the record
    // stores as "Screenshot". It waits for the form to be topmost and returns nullptr if it never
    // is, so callers assert on the result.
    Form* open(Manager::ReportType report, const std::optional<QPixmap>& image = std::nullopt) {
        Form::present(opener, std::nullopt, Manager::InvocationType::screenshotCapture, report, image);
        Form* form = nullptr;
        waitFor([&] { return (form = qobject_cast<Form*>(window->topMostViewController())) != nullptr; });
        QCoreApplication::processEvents();
        return form;
    }

    // Taps the bar's send button and waits for the send to finish, whatever its end.
    void send() {
        // The bar's buttons are found by their glyph text: "↩" sends and "✕" closes.
        QAbstractButton* reply = button("↩");
        ASSERT_TRUE(reply);
        tap(reply);
        // Waits until an overlay exists and has left its Indicator state, meaning it now shows a
        // result text. If a send never shows an overlay, this only times out and the caller's
        // checks fail.
        waitFor([] {
            return ProgressOverlay::current() &&
                   ProgressOverlay::current()->state() != ProgressOverlay::State::Indicator;
        });
    }

    // Lets the overlay's result go, as the person waits for it.
    void dismissOverlay() {
        // Waits for the dismissed overlay to be gone so that the next check sees the form, not the
        // overlay.
        ProgressOverlay::dismiss();
        waitOutOverlay();
    }

    // Lists every stored document in "UserFeedbacks". The query returns false when it succeeds, so
    // an error fails the expectation.
    std::vector<cloud::DocumentSnapshot> feedbacks() {
        std::vector<cloud::DocumentSnapshot> found;
        EXPECT_FALSE(services->console().query(cloud::Query("UserFeedbacks"), found));
        return found;
    }

    // The picker's file as the person picks it.
    QString pictureFile(const QString& name, const QColor& colour) {
        // Saves a 40 by 60 picture of one colour in the test's home and returns its path for the
        // picker.
        const QString path = home.filePath(name);
        EXPECT_TRUE(filled(colour, {40, 60}).save(path));
        return path;
    }

    // Reads the colour at the preview's centre. With no pixmap it returns an invalid QColor, so
    // "no picture" compares equal to QColor().
    static QColor previewColour(const Form* form) {
        const QPixmap preview = form->imgImage->pixmap();
        return preview.isNull() ? QColor()
                                : preview.toImage().pixelColor(preview.width() / 2, preview.height() / 2);
    }

    platform::ui::ViewController* opener = nullptr;
};

} // namespace

// The title depends only on the report type. The preview shows the given screenshot, or nothing
// when none is given.
TEST_F(FeedbackFormTest, TheTitleFollowsTheReportAndThePreviewThePicture) {
    struct Case {
        Manager::ReportType report;
        std::optional<QPixmap> image;
        QString title;
    };
    const Case cases[] = {
        {Manager::ReportType::bug, filled(Qt::red, {390, 844}), "Báo lỗi"},
        {Manager::ReportType::feedBack, std::nullopt, "Gửi phản hồi"},
    };
    for (const Case& c : cases) {
        Form* form = open(c.report, c.image);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->title(), c.title);
        // The form is presented inside a navigation controller of its own.
        EXPECT_TRUE(form->navigationController()); // inside a navigation controller of its own
        EXPECT_EQ(previewColour(form), c.image ? QColor(Qt::red) : QColor());
        EXPECT_TRUE(button("✕"));
        EXPECT_TRUE(button("↩"));
        EXPECT_TRUE(form->txvContent->hasFocus());
        tap(button("✕"));
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    }
    // Closing through "✕" stores nothing.
    EXPECT_TRUE(feedbacks().empty()); // closing sends nothing
}

TEST_F(FeedbackFormTest, BlankContentIsAskedForAndOnlySpacesCountAsBlank) {
    Form* form = open(Manager::ReportType::feedBack);
    ASSERT_TRUE(form);
    // Both a null string and four spaces count as blank.
    for (const QString& blank : {QString(), QString("    ")}) {
        form->txvContent->setPlainText(blank);
        // Focus moves to the email field first, so the check after the alert shows that the form
        // puts focus back into the content field.
        form->txfEmail->setFocus();
        tap(button("↩"));
        auto* alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), QString("Vui lòng viết nội dung trước khi gửi"));
        // The alert has a title and no message.
        EXPECT_FALSE(alert->message());
        tap(button("OK"));
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == form; }));
        EXPECT_TRUE(form->txvContent->hasFocus());
    }
    EXPECT_TRUE(feedbacks().empty());

    // Line breaks are content.
    form->txvContent->setPlainText("\n\n");
    // "\n\n" is not blank, because only spaces count as blank, so it is sent and stored unchanged.
    send();
    ASSERT_EQ(feedbacks().size(), 1u);
    EXPECT_EQ(feedbacks().front().data().at("content").text(), QString("\n\n"));
}

TEST_F(FeedbackFormTest, TheRecordHoldsWhatWasTypedAndTheFormClosesOnSuccess) {
    // The extra attributes are merged into the stored record as fields of their own.
    Manager::extraAttributes = QVariantMap{{"licenseType", "B2"}};
    Form* form = open(Manager::ReportType::feedBack);
    ASSERT_TRUE(form);
    // keyClicks types the ASCII part. insertPlainText adds the rest, so the record holds the two
    // joined.
    QTest::keyClicks(form->txvContent, "Cau 12 sai dap an");
    form->txvContent->insertPlainText(" — câu hỏi về biển báo");
    send();
    EXPECT_EQ(ProgressOverlay::current()->text(), Manager::kSuccessText);
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));

    const auto stored = feedbacks();
    ASSERT_EQ(stored.size(), 1u);
    const cloud::Fields& data = stored.front().data();
    // The screen size in points times the scale gives pixels. For example, 390 by 844 at scale 3
    // is stored as "1170x2532".
    const QSizeF screen = QKDeviceExtensions::screenSize() * QKDeviceExtensions::screenScale();
    const cloud::Fields expected{
        {"invocationType", "Screenshot"},
        {"reportType", "Feedback"},
        {"systemName", QKDeviceExtensions::platformName()},
        {"systemVersion", QKDeviceExtensions::platformVersion()},
        {"screenSize", QString("%1x%2").arg(int(screen.width())).arg(int(screen.height()))},
        {"deviceModel", QKDeviceExtensions::deviceName()},
        {"appVersion", Manager::appVersion()},
        {"licenseType", "B2"},
        {"content", "Cau 12 sai dap an — câu hỏi về biển báo"},
        {"email", ""}, // the empty field is sent, not left out
        {"createAt", *data.at("createAt").timestamp()},
    };
    EXPECT_EQ(data, expected);
}

TEST_F(FeedbackFormTest, APickedPictureReplacesTheOneGivenAndIsSent) {
    Form* form = open(Manager::ReportType::bug, filled(Qt::red, {390, 844}));
    ASSERT_TRUE(form);
    // Taps the choose button, waits for the picker, lets the given answer act on it, then waits
    // for the form to be back on top.
    const auto pick = [&](const std::function<void(platform::ui::ImagePickerController*)>& answer) {
        tap(form->btnChooseImage.data());
        platform::ui::ImagePickerController* picker = nullptr;
        ASSERT_TRUE(waitFor([&] {
            return (picker =
                        qobject_cast<platform::ui::ImagePickerController*>(window->topMostViewController()));
        }));
        answer(picker);
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == form; }));
    };

    pick([&](auto* picker) { picker->pick(pictureFile("blue.png", Qt::blue)); });
    EXPECT_EQ(previewColour(form), QColor(Qt::blue));
    // "Huỷ" keeps the picture chosen before.
    pick([&](auto* picker) { picker->cancel(); });
    EXPECT_EQ(previewColour(form), QColor(Qt::blue));
    pick([&](auto* picker) { picker->pick(pictureFile("green.png", Qt::green)); });
    // The picked picture replaces the screenshot as the picture that will be sent.
    ASSERT_TRUE(form->selectedImage());
    EXPECT_EQ(form->selectedImage()->toImage().pixelColor(5, 5), QColor(Qt::green));

    form->txvContent->setPlainText("Màn hình bị lỗi");
    form->txfEmail->setText("lan@example.com");
    send();
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    const auto stored = feedbacks();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().data().at("reportType").text(), QString("Bug"));
    EXPECT_EQ(stored.front().data().at("email").text(), QString("lan@example.com"));
    // The uploaded picture's address points into the "UserFeedbacks" area of the file store.
    const auto address = stored.front().data().at("imageURL").text();
    ASSERT_TRUE(address);
    EXPECT_TRUE(address->contains("UserFeedbacks")) << address->toStdString();
}

TEST_F(FeedbackFormTest, AFileThatIsNoPictureIsToldAndKeepsThePictureChosenBefore) {
    Form* form = open(Manager::ReportType::bug, filled(Qt::red, {390, 844}));
    ASSERT_TRUE(form);
    // The file has a picture's extension but holds text, so only its content can show that it is
    // no picture.
    const QString notes = home.filePath("ghi-chu.jpg");
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("không phải ảnh");
    text.close();

    tap(form->btnChooseImage.data());
    platform::ui::ImagePickerController* picker = nullptr;
    ASSERT_TRUE(waitFor([&] {
        return (picker = qobject_cast<platform::ui::ImagePickerController*>(window->topMostViewController()));
    }));
    picker->pick(notes);
    // The message is presented over the picker, not over the form, so the person can still choose
    // another file.
    auto* message = qobject_cast<platform::ui::AlertController*>(picker->presentedViewController());
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->message().value_or(QString()).contains("không phải là ảnh"));
    EXPECT_EQ(previewColour(form), QColor(Qt::red));
    tap(button("OK"));
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == picker; }));

    // "Huỷ" after it keeps that picture too.
    picker->cancel();
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == form; }));
    EXPECT_EQ(previewColour(form), QColor(Qt::red));

    // The person picks a picture after all.
    tap(form->btnChooseImage.data());
    ASSERT_TRUE(waitFor([&] {
        return (picker = qobject_cast<platform::ui::ImagePickerController*>(window->topMostViewController()));
    }));
    picker->pick(pictureFile("green.png", Qt::green));
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == form; }));
    EXPECT_EQ(previewColour(form), QColor(Qt::green));
}

TEST_F(FeedbackFormTest, AFailedSendKeepsTheFormWithEverythingInIt) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString says;
    };
    // A failure is told as what it is: a refusal that a retry cannot change is never the network's. Once the
    // picture is uploaded, every retry sends it again without another upload.
    const Case cases[] = {
        {"the picture fails", [&] { services->files().switches().failNextCall(); }, Manager::kFailureText},
        {"the document fails", [&] { services->documents().switches().failNextCall(); },
         Manager::kFailureText},
        {"too many in a short time",
         [&] {
             // A retry delay of 90 seconds is expected as 2 minutes in the text, so the wait is
             // rounded up to whole minutes.
             services->documents().switches().failNextCall(cloud::CloudError::resourceExhausted("busy", 90));
         },
         "Bạn đã gửi quá nhiều trong thời gian ngắn. Vui lòng thử lại sau 2 phút."},
        {"the document is refused",
         [&] {
             // A refusal gets its own text, kRefusedText, not the general failure text.
             services->documents().switches().failNextCall(cloud::CloudError::invalidArgument("refused"));
         },
         Manager::kRefusedText},
        {"the disk is full",
         [&] { services->documents().switches().failNextCall(cloud::CloudError::storageFull("full")); },
         QRVCloudFailure::kStorageFullMessage},
    };
    // One form runs through every case, so after each failure the typed text, the email and the
    // picture must remain.
    Form* form = open(Manager::ReportType::bug, filled(Qt::red, {390, 844}));
    ASSERT_TRUE(form);
    form->txvContent->setPlainText("Không lưu được bài thi");
    form->txfEmail->setText("lan@example.com");
    for (const Case& c : cases) {
        // Each switch fails only the next call. Cases run in order, and the first one fails the
        // picture upload before any document is written.
        c.fail();
        send();
        EXPECT_EQ(ProgressOverlay::current()->text(), c.says) << c.name;
        dismissOverlay();
        ASSERT_EQ(window->topMostViewController(), form) << c.name;
        EXPECT_EQ(form->txvContent->toPlainText(), "Không lưu được bài thi") << c.name;
        EXPECT_EQ(form->txfEmail->text(), "lan@example.com") << c.name;
        EXPECT_EQ(previewColour(form), QColor(Qt::red)) << c.name;
        EXPECT_TRUE(feedbacks().empty()) << c.name;
    }

    // Exactly one file is in the folder: the first case failed its upload, the second uploaded the
    // picture before its document failed, and later cases reused that upload.
    const QDir folder(QDir(services->files().root()).filePath("UserFeedbacks"));
    const QStringList uploaded = folder.entryList(QDir::Files);
    EXPECT_EQ(uploaded.size(), 1);

    // Sent again, it goes through and the form closes.
    send();
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    ASSERT_EQ(feedbacks().size(), 1u);
    EXPECT_EQ(folder.entryList(QDir::Files), uploaded);
    EXPECT_EQ(feedbacks().front().data().at("imagePath").text(), "UserFeedbacks/" + uploaded.value(0));
}

// A text over the service's limit is never sent only to be refused: the form counts as the service does,
// shows the room left near the limit, keeps the text and says what is too long and by how much.
TEST_F(FeedbackFormTest, ATextTooLongIsKeptAndToldByHowMuch) {
    Form* form = open(Manager::ReportType::feedBack);
    ASSERT_TRUE(form);
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> room;
        std::optional<QString> says;
    };
    // Five thousand emoji are 10,000 UTF-16 units but 5,000 characters. Counting by characters, as
    // the service does, leaves exactly 0 room.
    const QString emoji = QString::fromUtf8("\U0001F697"); // one character, two UTF-16 units
    // Line counts work out as follows: "a\n" × 497 makes 498 lines, which leaves "2 dòng" under
    // the 500-line limit, while "a\n" × 501 + "a" makes 502 lines, which is 2 over. The minus sign
    // is U+2212.
    const std::vector<Case> cases = {
        {"far from the limit", "Góp ý", std::nullopt, std::nullopt},
        {"at the limit in emoji", emoji.repeated(5000), "0", std::nullopt},
        {"a character over", QString(5001, 'a'), "\u22121",
         "Mỗi phản hồi có tối đa 5.000 ký tự. Vui lòng bớt 1 ký tự rồi gửi lại."},
        {"near the lines' limit", QString("a\n").repeated(497), "2 dòng", std::nullopt},
        {"lines over", QString("a\n").repeated(501) + "a", "\u22122 dòng",
         "Mỗi phản hồi có tối đa 500 dòng. Vui lòng bớt 2 dòng rồi gửi lại."},
    };
    for (const Case& c : cases) {
        form->txvContent->setPlainText(c.text);
        // The room label counts only while it is visible; far from the limit it is hidden, which
        // gives nullopt.
        EXPECT_EQ(form->lblTextRoom->isVisible() ? std::optional(form->lblTextRoom->text()) : std::nullopt,
                  c.room)
            << c.name;
        // Only the cases over a limit are sent to check their alert.
        if (!c.says)
            continue;
        tap(button("↩"));
        auto* alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
        ASSERT_TRUE(alert) << c.name;
        EXPECT_EQ(alert->alertTitle(), QString("Phản hồi quá dài")) << c.name;
        EXPECT_EQ(alert->message(), c.says) << c.name;
        tap(button("OK"));
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == form; })) << c.name;
        // The alert leaves the text untouched for the person to shorten.
        EXPECT_EQ(form->txvContent->toPlainText(), c.text) << c.name;
    }
    EXPECT_TRUE(feedbacks().empty());
}

// The picture's frame stands out from the form in either look.
TEST_F(FeedbackFormTest, ThePictureFrameShowsInBothLooks) {
    Form* form = open(Manager::ReportType::feedBack);
    ASSERT_TRUE(form);
    for (const auto style : {platform::ui::InterfaceStyle::Light, platform::ui::InterfaceStyle::Dark}) {
        SCOPED_TRACE(style == platform::ui::InterfaceStyle::Dark ? "dark" : "light");
        window->setOverrideInterfaceStyle(style);
        QCoreApplication::processEvents();
        // The grab is in device pixels, so widget points are scaled by the window's pixel ratio
        // before they are read.
        const QImage shot = window->grab().toImage();
        const qreal ratio = window->devicePixelRatio();
        // Takes the left edge of the picture view at its vertical middle, and the form's
        // background 4 points further left.
        const QPoint edge = form->imgImage->mapTo(window.get(), QPoint(0, form->imgImage->height() / 2));
        const QColor frame = shot.pixelColor((QPointF(edge) * ratio).toPoint());
        const QColor ground = shot.pixelColor((QPointF(edge - QPoint(4, 0)) * ratio).toPoint());
        // The frame must differ from the background by more than 20 lightness units out of 255 in
        // both the light and the dark look.
        EXPECT_GT(std::abs(frame.lightness() - ground.lightness()), 20)
            << frame.name().toStdString() << " on " << ground.name().toStdString();
    }
}
