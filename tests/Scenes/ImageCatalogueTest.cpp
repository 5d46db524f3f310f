// Every picture the app shows by name is present: the menu rows', the study guide's, the ads banner's and the
// comments'.
#include "Common/QRVImageCatalogue.h"
#include "CustomUI/Cell/QKClosureBigItemTableViewCell.h"
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentItemTableViewCell.h"
#include "Scenes/StudyGuide/QRV3BuocOnThiMasterViewController.h"
#include "support/TestHome.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using SmallType = QKClosureSmallItemTableViewCell::CellType;
using BigType = QKClosureBigItemTableViewCellType;
using Step = QRV3BuocOnThiMasterViewController::Step;

// Opaque pixels near the middle: the glyph was drawn, not an empty box.
int inkInTheMiddle(const QPixmap& pixmap) {
    // The middle box starts a quarter in from each edge and spans half the width and half the
    // height. For a 48×48 picture, x and y each run from 12 to 35, which is 576 pixels. Only
    // pixels with alpha above 200 count, so faint antialiased edges add nothing.
    const QImage image = pixmap.toImage();
    const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    int ink = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    // A null pixmap gives a 0×0 image, so the box is empty, neither loop runs and the count is 0.
    return ink;
}

} // namespace

// The names come from every place that hands the catalogue a picture name: each small and big menu
// row type, the three study guide steps, plus the banner, the comment submit icon and the avatar
// placeholder.
TEST(ImageCatalogue, EveryPictureTheAppNamesIsDrawn) {
    TestHome home;
    QStringList used;
    for (SmallType type :
         {SmallType::facebookGroup, SmallType::feedback, SmallType::share, SmallType::advertisingContact,
          SmallType::clearData, SmallType::privacyPolicy, SmallType::termsOfUse, SmallType::adsExplanation,
          SmallType::signIn, SmallType::signOut, SmallType::accountDeleteRequest, SmallType::adminMaster,
          SmallType::appSettings})
        used << QKClosureSmallItemTableViewCell::iconName(type);
    for (BigType type : {BigType::trafficFineLookUp, BigType::guide3Steps})
        used << QKClosureBigItemTableViewCell::iconName(type);
    for (Step step : {Step::step1, Step::step2, Step::step3})
        used << QRV3BuocOnThiMasterViewController::imageName(step);
    used << "img_ads_explanation_banner" << "icon_comment_submit_normal"
         << QRVQuestionCommentItemTableViewCell::kAvatarPlaceholderName;
    // Rows can share a picture, so duplicates are dropped and each name is traced and checked
    // once.
    used.removeDuplicates();
    for (const QString& name : used) {
        SCOPED_TRACE(name.toStdString());
        // Being listed and being loadable are checked separately, because a name could pass one
        // check and fail the other.
        EXPECT_TRUE(QRVImageCatalogue::names().contains(name));
        const QPixmap picture = QRVImageCatalogue::named(name);
        // An ASSERT inside the loop leaves the whole test. After one missing picture, the
        // remaining names and the last two checks are skipped.
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(inkInTheMiddle(picture), 20);
    }
    // An unknown name gives a null pixmap. The next check runs after this lookup, so the miss must
    // not write a log line either.
    EXPECT_TRUE(QRVImageCatalogue::named("icon_no_such_picture").isNull());
    EXPECT_TRUE(home.logLines().isEmpty()) << home.logLines().join("\n").toStdString();
}
