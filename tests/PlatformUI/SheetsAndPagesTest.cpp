/*
 * Drives presented sheets and paged views on a window whose root is a plain ViewController: the
 * share sheet, the image picker, the skeleton cover and the swipe tab bar. The tests tap buttons
 * found by their Vietnamese titles and drag across pages as a person would. Small source and
 * delegate structs record each question they get, and the tests compare those records. After each
 * choice the tests check, or wait with waitFor, that the root has no presented controller before
 * going on.
 */
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ActivityViewController.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Skeleton.h"
#include "Platform/UI/SwipeTabBar.h"
#include "Platform/UI/UrlOpener.h"
#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

using namespace platform::ui;

namespace {

class SheetsAndPagesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_unique<ViewController>());
    }
    // The root that the fixture's SetUp installed, which the tests present on and embed into.
    ViewController* root() { return window->rootViewController(); }
};

// The About screen's share item: a text for every activity and a link title.
struct ShareText : ActivityViewController::ItemSource {
    // Each activity type the sheet asks an item for, in order; a cancel asks for none.
    QList<ActivityViewController::ActivityType> asked;
    QString placeholderItem() override { return {}; }
    QString item(ActivityViewController::ActivityType type) override {
        asked.append(type);
        return "Tarvela Feldane\nApp iOS: https://apps.example/vn/app/id1";
    }
    // The title holds a line break, and the sheet must show it unchanged as its alert title.
    std::optional<QString> linkMetadataTitle() override { return QString("Tarvela\nFeldane"); }
};

TEST_F(SheetsAndPagesTest, ShareSheetAsksItsSourceForThePickedActivity) {
    using Type = ActivityViewController::ActivityType;
    auto source = std::make_shared<ShareText>();
    QList<std::pair<std::optional<Type>, bool>> results;
    // Each share makes a new sheet but reuses the same source, so asked keeps growing across all
    // three choices.
    const auto share = [&] {
        auto sheet = std::make_unique<ActivityViewController>(source);
        EXPECT_EQ(sheet->alertTitle(), "Tarvela\nFeldane");
        sheet->completionWithItemsHandler = [&](std::optional<Type> type, bool done) {
            results.append({type, done});
        };
        root()->present(std::move(sheet), true);
    };
    // Set beforehand so that the cancel can be shown to leave the pasteboard unchanged.
    Pasteboard::setString("cũ");
    share();
    // A cancel asks for no item and reports (nullopt, false) to the completion handler.
    tap(button("Huỷ"));
    EXPECT_EQ(Pasteboard::string(), "cũ");
    EXPECT_TRUE(source->asked.isEmpty());
    share();
    tap(button("Sao chép"));
    EXPECT_EQ(Pasteboard::string(), "Tarvela Feldane\nApp iOS: https://apps.example/vn/app/id1");
    // Cleared so that the mail address is the only one opened.
    UrlOpener::clearOpenedUrls();
    share();
    tap(button("Gửi email"));
    ASSERT_EQ(UrlOpener::openedUrls().size(), 1);
    const QUrl mail = UrlOpener::openedUrls().first();
    EXPECT_EQ(mail.scheme(), "mailto");
    // The mailto body, fully decoded, must equal the item text, line break included.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue("body", QUrl::FullyDecoded),
              "Tarvela Feldane\nApp iOS: https://apps.example/vn/app/id1");
    EXPECT_EQ(source->asked, QList<Type>({Type::CopyToPasteboard, Type::Mail}));
    EXPECT_EQ(results, (QList<std::pair<std::optional<Type>, bool>>(
                           {{std::nullopt, false}, {Type::CopyToPasteboard, true}, {Type::Mail, true}})));
    // Every choice, the cancel included, dismisses the sheet.
    EXPECT_EQ(root()->presentedViewController(), nullptr);
}

// Dismisses the picker and keeps what it was told, as the kit's image picker does.
struct PickerAnswers : ImagePickerController::Delegate {
    int cancels = 0;
    QList<QVariantMap> picks;
    // Both answers dismiss the picker themselves, so the test can wait until the root has nothing
    // presented.
    void imagePickerControllerDidCancel(ImagePickerController* picker) override {
        ++cancels;
        picker->dismiss(true);
    }
    void imagePickerControllerDidFinishPicking(ImagePickerController* picker,
                                               const QVariantMap& info) override {
        picks.append(info);
        picker->dismiss(true);
    }
};

TEST_F(SheetsAndPagesTest, ImagePickerHandsOverThePickedPictureOrTheCancel) {
    const QString folder = home.path() + "/Anh";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picture = folder + "/anh.png";
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    // A .png name with text inside, so the picker can tell the file does not decode without going
    // by its extension.
    const QString notAPicture = folder + "/ghi-chu.png";
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("không phải ảnh");
    text.close();
    // The folder a picture was last picked from.
    platform::UserDefaults::standard().setValue(ImagePickerController::LastFolderKey, folder);

    PickerAnswers answers;
    const auto present = [&](bool editing) {
        auto picker = std::make_unique<ImagePickerController>();
        picker->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
        picker->setAllowsEditing(editing);
        picker->setDelegate(&answers);
        ImagePickerController* p = picker.get();
        root()->present(std::move(picker), true);
        return p;
    };
    ImagePickerController* picker = present(false);
    // The picker opens in the folder stored under LastFolderKey.
    EXPECT_EQ(picker->folder(), folder);
    // It speaks the app's language.
    for (QWidget* w : picker->view()->findChildren<QWidget*>()) {
        QString words;
        if (auto* label = qobject_cast<QLabel*>(w))
            words = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            words = button->text();
        // Visibility is taken relative to the picker's view, and a widget with no words is
        // skipped.
        if (!w->isVisibleTo(picker->view()) || words.isEmpty())
            continue;
        for (const char* english :
             {"Look in", "File name", "Files of type", "Open", "Cancel", "Name", "Back"})
            EXPECT_FALSE(words.contains(english)) << words.toStdString();
    }
    tap(button("Huỷ"));
    EXPECT_EQ(answers.cancels, 1);
    // Waits until the dismissal has finished before presenting again.
    ASSERT_TRUE(waitFor([&] { return root()->presentedViewController() == nullptr; }));

    // The person taps the picture in the grid.
    picker = present(false);
    QWidget* tile = nullptr;
    // Tiles are found by the object name pictureTile and by the file name as accessible name,
    // polled because the grid may fill later.
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* t : picker->view()->findChildren<QWidget*>("pictureTile"))
            if (t->isVisible() && t->accessibleName() == "anh.png")
                tile = t;
        return tile != nullptr;
    }));
    tap(tile);
    ASSERT_TRUE(waitFor([&] { return answers.picks.size() == 1; }));
    const QVariantMap& info = answers.picks.first();
    EXPECT_EQ(info.value(ImagePickerController::MediaTypeKey).toString(), "public.image");
    // The original image keeps the file's 12 x 8 pixels.
    EXPECT_EQ(info.value(ImagePickerController::OriginalImageKey).value<QPixmap>().size(), QSize(12, 8));
    EXPECT_FALSE(info.contains(ImagePickerController::EditedImageKey)); // editing off
    ASSERT_TRUE(waitFor([&] { return root()->presentedViewController() == nullptr; }));

    picker = present(true);
    picker->pick(picture);
    // With editing on, the answer also holds the edited image.
    EXPECT_TRUE(answers.picks.last().contains(ImagePickerController::EditedImageKey));
    ASSERT_TRUE(waitFor([&] { return root()->presentedViewController() == nullptr; }));

    // A file that is no picture is answered in the picker, which stays.
    picker = present(false);
    // A failed decode adds no pick, the count stays at 2, an alert is presented on the picker, and
    // the picker stays presented on the root.
    picker->pick(notAPicture);
    EXPECT_EQ(answers.picks.size(), 2);
    auto* message = qobject_cast<AlertController*>(picker->presentedViewController());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->message().value_or(QString()).contains("không phải là ảnh"));
    EXPECT_EQ(root()->presentedViewController(), picker);
}

TEST_F(SheetsAndPagesTest, SkeletonCoversItsViewUntilHidden) {
    auto* tile = new QWidget(root()->view());
    tile->setGeometry(16, 100, 300, 120);
    tile->show();
    Skeleton::show(tile);
    // A second show must not add a second cover, as checked below.
    Skeleton::show(tile);
    EXPECT_TRUE(Skeleton::isShowing(tile));
    const QList<QWidget*> covers = tile->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(covers.size(), 1);
    EXPECT_EQ(covers.first()->geometry(), tile->rect());
    tile->resize(200, 80);
    // The cover follows the view's size after a resize.
    EXPECT_EQ(covers.first()->geometry(), tile->rect());
    Skeleton::hide(tile);
    EXPECT_FALSE(Skeleton::isShowing(tile));
    // Pending deletions run here; the cover is gone from the children only after this.
    flushDeletes();
    EXPECT_TRUE(tile->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    // Null views must be accepted by hide and show alike without any effect.
    Skeleton::hide(nullptr);
    Skeleton::show(nullptr);
}

// Makes pages named by their index and writes down every page made and every selection.
struct SignGroups : SwipeTabBar::Delegate {
    // Shared with each page made; the test checks it holds no "0:gone" after page 0 was left and
    // shown again.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    QList<int> made;
    QList<int> selected;
    // made records each index a page is made for, so a page made twice would appear twice.
    std::unique_ptr<ViewController> swipeTabBarPage(SwipeTabBar*, int index) override {
        made.append(index);
        return std::make_unique<JournalScreen>(QString::number(index), journal);
    }
    void swipeTabBarDidSelect(SwipeTabBar*, int index) override { selected.append(index); }
};

TEST_F(SheetsAndPagesTest, SwipeTabBarMakesEachPageOnceAndFollowsTapsAndSwipes) {
    SignGroups groups;
    auto* container = new QWidget(root()->view());
    container->setGeometry(0, 100, 390, 600);
    container->show();
    auto bar =
        std::make_unique<SwipeTabBar>(QStringList({"CẤM", "NGUY HIỂM", "HIỆU LỆNH", "CHỈ DẪN"}), &groups);
    SwipeTabBar* tabs = bar.get();
    // The style is copied, changed and set back: 44-point bar, and each tab 10 points wider than
    // its title.
    SwipeTabBar::Style style = tabs->style();
    style.barHeight = 44;
    style.extraTabWidth = 10;
    tabs->setStyle(style);
    root()->embedChildViewController(std::move(bar), container);
    // Lets embedding and layout finish before tab geometry is read.
    QTest::qWait(10);

    EXPECT_EQ(groups.made, QList<int>({0})); // the other pages wait until they are needed
    const QFontMetricsF fm(style.titleFont);
    // The tab's width is the title's advance plus extraTabWidth, within 2 points.
    EXPECT_NEAR(tabs->tabRect(1).width(), fm.horizontalAdvance("NGUY HIỂM") + 10, 2);
    EXPECT_EQ(tabs->tabRect(0).height(), 44);

    // The tab rectangle is mapped through the container into window coordinates for the tap.
    tap(container->mapTo(window.get(), tabs->tabRect(2).center()));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    // The container's horizontal centre, 390 / 2 = 195, at a height inside the page area below the
    // 44-point bar.
    const QPoint pages = container->mapTo(window.get(), QPoint(195, 400));
    drag(pages + QPoint(150, 0), pages - QPoint(150, 0)); // to the next page
    EXPECT_EQ(tabs->selectedIndex(), 3);
    drag(pages - QPoint(150, 0), pages + QPoint(150, 0)); // and back
    tap(container->mapTo(window.get(), tabs->tabRect(0).center()));
    flushDeletes();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // Traced: the tap on tab 2, the swipe to 3, the swipe back to 2 and the tap on 0 each report
    // one selection.
    EXPECT_EQ(groups.selected, QList<int>({2, 3, 2, 0}));
    // Pages 0, 2 and 3 are each made once; returning to 2 and to 0 reuses them.
    EXPECT_EQ(groups.made, QList<int>({0, 2, 3})); // pages seen before are kept, not made again
    EXPECT_FALSE(groups.journal->contains("0:gone"));
    EXPECT_EQ(tabs->pageViewController()->viewControllers().first()->title(), "0");

    style.fixedTabWidth = 195;
    // Four tabs of 195 points need 780 points, more than the container's 390.
    tabs->setStyle(style);
    EXPECT_EQ(tabs->tabRect(3).width(), 195); // wider than the strip: it slides to keep the tab in view
    tabs->setSelectedIndex(3, false);
    // After selecting the last tab without animation, its right edge lies within the container's
    // width.
    EXPECT_LE(tabs->tabRect(3).right(), container->width());
}

} // namespace
