// The photo picker: one completion per pick, made after the picker is off screen, the unedited image first; a
// pick started from inside the completion gets its own completion; a file that is no picture completes
// nothing.
#include "Common/QKImagePicker.h"
#include "Platform/UI/AlertController.h"
#include "PlatformUI/UiTestSupport.h"

#include <QImage>

#include <optional>

namespace {

using platform::ui::ImagePickerController;
using platform::ui::ViewController;

// One completion as the picker reported it. An empty optional means the picker passed no image for
// that slot, which is how the tests tell a cancel or a non-picture from a delivered pick.
struct Call {
    std::optional<QPixmap> unedited;
    std::optional<QPixmap> edited;
};

// The fixture's members are shared between startPick's block and the test bodies, so each test
// clears `calls` before it relies on it.
class ImagePickerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A bare root view controller gives every pick something to be presented over.
        // processEvents lets the window take it before any test presents.
        auto root = std::make_unique<ViewController>();
        screen = root.get();
        window->setRootViewController(std::move(root));
        QCoreApplication::processEvents();
        picture = home.filePath("picture.png");
        // A 12×8 picture on disk. Its size is what the delivered-image checks compare against,
        // proving the picked file itself was read.
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(picture));
    }
    void TearDown() override {
        // The shared picker outlives each test, and a block left on it would capture the `this` of
        // a destroyed fixture. Clearing it comes before the base teardown.
        QKImagePicker::shared().setCompleteBlock({});
        UiTest::TearDown();
    }

    // The caller's side of a pick: block, picker set-up, presentation.
    ImagePickerController* startPick() {
        QKImagePicker& picker = QKImagePicker::shared();
        // The block records the call, and also whether a picker was still showing at that moment:
        // either the root still presents something, or the picker's loaded view is visible.
        picker.setCompleteBlock([this](const auto& unedited, const auto& edited) {
            calls.push_back({unedited, edited});
            pickerOnScreenDuringCall = screen->presentedViewController() != nullptr ||
                                       (current && current->isViewLoaded() && current->view()->isVisible());
        });
        ImagePickerController* controller = picker.imagePickerController();
        // `current` is a QPointer, so the check in the block reads null once the controller is
        // deleted instead of touching freed memory.
        current = controller;
        controller->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
        controller->setDelegate(&picker);
        controller->setAllowsEditing(false);
        picker.presentImagePickerController(screen, true);
        return controller;
    }

    ViewController* screen = nullptr;
    QString picture;
    std::vector<Call> calls;
    QPointer<ImagePickerController> current;
    // This starts as true, so a case whose completion never ran cannot pass the off-screen check
    // by default.
    bool pickerOnScreenDuringCall = true;
};

TEST_F(ImagePickerTest, EachAnswerCompletesOnceAfterTheDismissal) {
    const QString notAPicture = home.filePath("notes.txt");
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();

    struct Case {
        const char* what;
        std::function<void(ImagePickerController*)> answer;
        bool delivered;
    };
    const Case cases[] = {
        {"picked picture", [&](ImagePickerController* c) { c->pick(picture); }, true},
        {"cancel", [](ImagePickerController* c) { c->cancel(); }, false},
        // The picker says why and stays; the person closes the message, then the picker.
        {"picked file that is no picture",
         [&](ImagePickerController* c) {
             c->pick(notAPicture);
             // A non-picture does not complete. It puts an alert over the picker, which stays up.
             ASSERT_TRUE(qobject_cast<platform::ui::AlertController*>(c->presentedViewController()));
             tap(button("OK"));
             // Only after the alert is closed and no completion has come does the cancel give the
             // case its single, image-less completion.
             ASSERT_TRUE(waitFor([&] { return c->presentedViewController() == nullptr; }));
             EXPECT_TRUE(calls.empty());
             c->cancel();
         },
         false},
    };
    for (const Case& c : cases) {
        calls.clear();
        ImagePickerController* controller = startPick();
        ASSERT_EQ(screen->presentedViewController(), controller) << c.what;
        c.answer(controller);
        // After the first completion arrives, the extra 50 ms wait gives a second, late completion
        // time to show up in the size check below.
        ASSERT_TRUE(waitFor([&] { return !calls.empty(); })) << c.what;
        QTest::qWait(50);
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_FALSE(pickerOnScreenDuringCall) << c.what;
        EXPECT_EQ(calls[0].unedited.has_value(), c.delivered) << c.what;
        if (c.delivered) {
            EXPECT_EQ(calls[0].unedited->size(), QSize(12, 8)) << c.what;
        }
        // Editing is off: there is no edited image.
        EXPECT_FALSE(calls[0].edited.has_value()) << c.what;
        // A finished pick leaves the shared picker without a block, so the next pick must set its
        // own.
        EXPECT_FALSE(QKImagePicker::shared().completeBlock()) << c.what;
        flushDeletes();
    }
}

TEST_F(ImagePickerTest, InfoMapImagesAreReadByTheirKeys) {
    QKImagePicker& picker = QKImagePicker::shared();
    QPixmap original(4, 4);
    original.fill(Qt::blue);
    QPixmap edited(2, 2);
    edited.fill(Qt::green);
    struct Case {
        const char* what;
        QVariantMap info;
        bool unedited;
        bool edited;
    };
    const QString image = ImagePickerController::ImageTypeIdentifier;
    const Case cases[] = {
        {"both",
         {{ImagePickerController::MediaTypeKey, image},
          {ImagePickerController::OriginalImageKey, original},
          {ImagePickerController::EditedImageKey, edited}},
         true,
         true},
        {"edited entry that is no image",
         {{ImagePickerController::MediaTypeKey, image},
          {ImagePickerController::OriginalImageKey, original},
          {ImagePickerController::EditedImageKey, QString("x")}},
         true,
         false},
        {"movie",
         {{ImagePickerController::MediaTypeKey, QString("public.movie")},
          {ImagePickerController::OriginalImageKey, original}},
         false,
         false},
        {"no media type", {{ImagePickerController::OriginalImageKey, original}}, false, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        // The block is set again for every case, because each completion clears it.
        picker.setCompleteBlock([this](const auto& u, const auto& e) { calls.push_back({u, e}); });
        // A picker that is not on screen has nothing to dismiss: the completion comes at once.
        picker.imagePickerControllerDidFinishPicking(picker.imagePickerController(), c.info);
        // Exactly one completion comes even when neither image is read: a movie, or a map without
        // a media type, completes with both slots empty.
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].unedited.has_value(), c.unedited) << c.what;
        EXPECT_EQ(calls[0].edited.has_value(), c.edited) << c.what;
        if (c.edited) {
            EXPECT_EQ(calls[0].edited->size(), QSize(2, 2)) << c.what;
        }
    }
}

TEST_F(ImagePickerTest, PickStartedInsideTheCompletionReports) {
    QKImagePicker& picker = QKImagePicker::shared();
    int firstCalls = 0;
    picker.setCompleteBlock([&](const auto&, const auto&) {
        ++firstCalls;
        // The person picks again at once: a new block, a new presentation.
        startPick();
    });
    // The first pick is presented directly, not through startPick, so the counting block stays the
    // one in force until the cancel.
    ImagePickerController* first = picker.imagePickerController();
    first->setDelegate(&picker);
    picker.presentImagePickerController(screen, true);
    first->cancel();
    ASSERT_TRUE(waitFor([&] { return firstCalls == 1; }));

    ASSERT_TRUE(waitFor(
        [&] { return qobject_cast<ImagePickerController*>(screen->presentedViewController()) != nullptr; }));
    // If the picker cleared its block after calling it, the block startPick just set from inside
    // the completion would be gone, and the second pick would report nothing.
    ASSERT_TRUE(picker.completeBlock()) << "the second pick's block was cleared";
    auto* second = qobject_cast<ImagePickerController*>(screen->presentedViewController());
    second->pick(picture);
    // The second pick goes to startPick's block, which records into `calls`. The first block must
    // not run again, so firstCalls stays 1.
    ASSERT_TRUE(waitFor([&] { return calls.size() == 1; }));
    EXPECT_TRUE(calls[0].unedited.has_value());
    EXPECT_EQ(firstCalls, 1);
    EXPECT_FALSE(picker.completeBlock());
}

TEST_F(ImagePickerTest, PickWithoutABlockOnlyDismisses) {
    ImagePickerController* controller = startPick();
    // The block is removed after presentation. The pick below must still dismiss the picker even
    // though nobody hears about it.
    QKImagePicker::shared().setCompleteBlock({});
    controller->pick(picture);
    ASSERT_TRUE(waitFor([&] { return screen->presentedViewController() == nullptr; }));
    EXPECT_TRUE(calls.empty());
    // The next pick shows a picker again.
    startPick();
    // The picker is not left stuck after a block-less pick: a new presentation over the root
    // succeeds.
    EXPECT_NE(qobject_cast<ImagePickerController*>(screen->presentedViewController()), nullptr);
}

} // namespace
