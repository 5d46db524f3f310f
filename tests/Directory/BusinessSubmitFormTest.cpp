// The listing submission form with the stand-in service: the twelve checks in their order, a new listing
// with its pictures shrunk and uploaded, an edit without new pictures, the kind sheet, the division buttons
// that need the level above and leave the form where it was, an address pasted with its line end, and the
// failures that keep everything typed and picked.
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "DirectoryTestSupport.h"
#include "Managers/QRVBusinessImageShrinker.h"
#include "Managers/QRVCloudFailure.h"
#include "Managers/QRVDataProviderManager.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/Label.h"
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell.h"
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormViewController.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTest>
#include <QTextDocument>
#include <QThread>

namespace {

using Form = QRVBusinessSubmitBusinessFormViewController;
using Cell = QRVBusinessSubmitBusinessFormFieldInputTableViewCell;
using Type = Form::CellType;
namespace cloud = platform::cloud;

QPixmap picture(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((x * 7 + y) % 256, (y * 3) % 256, color.blue()));
    return QPixmap::fromImage(image);
}

class BusinessSubmitFormTest : public DirectoryScreenTest {
protected:
    void SetUp() override {
        DirectoryScreenTest::SetUp();
        // Other tests of this program stand probes in for the form and take them out again.
        QRVStoryboard(QRVStoryboard::business).registerScreen<QRVBusinessSubmitBusinessFormViewController>();
    }

    Form* openForm() {
        auto home = std::make_unique<QRVNavigationController>(std::make_unique<QKViewController>());
        from = home->topViewController();
        window->setRootViewController(std::move(home));
        QRVGUIManager::showBusinessSubmitForm(std::make_shared<QRVPresentingConfiguration>(
            QKCommonPresentingSource::modalView, from, std::nullopt));
        return waitForTop<Form>();
    }

    bool waitReady(Form* form) {
        return waitFor([&] { return form->btnSubmit->isEnabled() && form->rowTypes().size() == 13; });
    }

    Cell* cell(Form* form, Type type) { return rowCell<Cell>(form->tableView, int(type)); }

    // Types into the row's input as a person does.
    void type(Form* form, Type row, const QString& text) {
        Cell* c = cell(form, row);
        ASSERT_TRUE(c);
        if (c->txvInput) {
            c->txvInput->clear();
            c->txvInput->insertPlainText(text);
        } else {
            c->txfInput->clear();
            c->txfInput->insert(text);
            emit c->txfInput->textEdited(c->txfInput->text());
        }
    }

    QString submit(Form* form) {
        tap(form->btnSubmit);
        // The pictures are encoded on the worker pool, which a loaded machine may take a while to run.
        waitFor([&] { return shownAlert() != nullptr; }, 20000);
        return shownAlert() ? shownAlert()->alertTitle().value_or(QString()) : QString();
    }

    // Picks the picture in the picker on top.
    void pickPicture(const QPixmap& pixmap) {
        auto* picker = waitForTop<platform::ui::ImagePickerController>();
        ASSERT_TRUE(picker);
        const QString path = home.filePath(QString("picked-%1.png").arg(++picked));
        ASSERT_TRUE(pixmap.save(path));
        picker->pick(path);
        waitForTop<Form>();
    }

    void chooseDivisions(Form* form) {
        form->editingBusiness->provinceID = 1;
        form->editingBusiness->provinceName = "Hà Nội";
        form->editingBusiness->districtID = 6;
        form->editingBusiness->districtName = "Đống Đa";
        form->editingBusiness->wardID = 5;
        form->editingBusiness->wardName = "Văn Miếu";
    }

    // Everything a new listing needs, as a person fills it in.
    void fillNewListing(Form* form) {
        form->_curPickedProfileImage = picture(300, 300, Qt::blue);
        form->_curPickedCertImage = picture(300, 200, Qt::red);
        form->editingBusiness->type = QRVBusinessType::school;
        for (const auto& [row, text] : {std::pair{Type::name, "Trường B"},
                                        {Type::instruction, "B2"},
                                        {Type::phone, "0901"},
                                        {Type::email, "b@b.vn"},
                                        {Type::address, "1 Huế"}})
            type(form, row, text);
        chooseDivisions(form);
    }

    std::vector<cloud::DocumentSnapshot> listings() {
        std::vector<cloud::DocumentSnapshot> found;
        services->console().query(cloud::Query("Businesses"), found);
        return found;
    }

    platform::ui::ViewController* from = nullptr;
    int picked = 0;
};

TEST_F(BusinessSubmitFormTest, ANewListingPassesTheTwelveChecksInOrderAndWaitsForReview) {
    signIn("Thầy Minh");
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    EXPECT_FALSE(form->_isEditingMode);

    // The picture checks' "OK" opens the picker, the kind check's the kind sheet.
    EXPECT_EQ(submit(form), "Vui lòng chọn hình đại diện");
    answerAlert("OK");
    pickPicture(picture(900, 900, Qt::blue));
    ASSERT_TRUE(form->_curPickedProfileImage);
    // A cancelled picker keeps the picture picked before.
    tap(cell(form, Type::imageProfile)->btnAction);
    auto* picker = waitForTop<platform::ui::ImagePickerController>();
    ASSERT_TRUE(picker);
    picker->cancel();
    ASSERT_EQ(waitForTop<Form>(), form);
    ASSERT_TRUE(form->_curPickedProfileImage);
    EXPECT_EQ(form->_curPickedProfileImage->width(), 900);

    EXPECT_EQ(submit(form), "Vui lòng chọn phân loại");
    answerAlert("OK");
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "Chọn phân loại");
    answerAlert("Giáo viên");
    EXPECT_EQ(cell(form, Type::type)->lblTitle->text(), "Giáo viên");

    // Each step mends what the last alert asked for; the next check speaks.
    const std::vector<std::pair<std::function<void()>, QString>> steps = {
        {[] {}, "Vui lòng nhập tên"},
        {[&] { type(form, Type::name, "Thầy Minh Đức"); }, "Vui lòng nhập thông tin đào tạo"},
        {[&] { type(form, Type::instruction, "Dạy B2"); }, "Vui lòng nhập số điện thoại"},
        {[&] { type(form, Type::phone, "0901234567"); }, "Vui lòng nhập email"},
        {[&] { type(form, Type::email, "   "); }, "Vui lòng nhập email"},
        {[&] { type(form, Type::email, "minh.example.vn"); }, "Email chưa đúng định dạng, vui lòng nhập lại"},
        {[&] { type(form, Type::email, "minh@example.vn"); }, "Vui lòng nhập địa chỉ"},
        {[&] { type(form, Type::address, "1 Tôn Đức Thắng"); }, "Vui lòng chọn Tỉnh/Thành phố"},
        {[&] {
             form->editingBusiness->provinceID = 1;
             form->editingBusiness->provinceName = "Hà Nội";
         },
         "Vui lòng chọn Quận/Huyện"},
        {[&] {
             form->editingBusiness->districtID = 6;
             form->editingBusiness->districtName = "Đống Đa";
         },
         "Vui lòng chọn Phường/Xã"},
        {[&] {
             form->editingBusiness->wardID = 5;
             form->editingBusiness->wardName = "Văn Miếu";
         },
         "Vui lòng chọn hình giấy phép, chứng nhận"},
    };
    for (const auto& [mend, alert] : steps) {
        mend();
        const QPointF before = form->tableView->contentOffset();
        EXPECT_EQ(submit(form), alert);
        answerAlert("OK");
        // A field in full view gets the keyboard where it is: nothing scrolls.
        if (alert == "Vui lòng nhập tên") {
            ASSERT_TRUE(cell(form, Type::name));
            EXPECT_TRUE(cell(form, Type::name)->txfInput->hasFocus());
            EXPECT_EQ(form->tableView->contentOffset(), before);
        }
        // The text checks put the keyboard in their row, scrolled into view.
        if (alert == "Vui lòng nhập địa chỉ") {
            ASSERT_TRUE(cell(form, Type::address));
            EXPECT_TRUE(cell(form, Type::address)->txfInput->hasFocus());
        }
    }
    pickPicture(picture(2400, 1600, Qt::red));
    ASSERT_TRUE(form->_curPickedCertImage);
    EXPECT_TRUE(listings().empty());
    EXPECT_EQ(eventCount("BUSINESS_TAP_BUTTON_SUBMIT_BUSINESS_ON_FORM"), 0);

    EXPECT_EQ(submit(form), "Đăng ký thành công");
    EXPECT_EQ(shownAlert()->message(), Form::kSubmittedMessage);
    EXPECT_EQ(eventCount("BUSINESS_TAP_BUTTON_SUBMIT_BUSINESS_ON_FORM"), 1);
    const auto stored = listings();
    ASSERT_EQ(stored.size(), 1u);
    const cloud::Fields& fields = stored.front().data();
    EXPECT_EQ(fields.at("publishStatus").integer(), 11);
    EXPECT_EQ(fields.at("type").integer(), 1);
    EXPECT_EQ(fields.at("name").text(), QString("Thầy Minh Đức"));
    EXPECT_EQ(fields.at("nameU").text(), QString("thay minh duc"));
    EXPECT_EQ(fields.at("instruction").text(), QString("Dạy B2"));
    EXPECT_EQ(fields.at("wardID").integer(), 5);
    EXPECT_EQ(fields.at("userID").text(), services->accounts().currentUser()->uid());
    // Both pictures went up, each shrunk within its limit.
    for (const auto& [key, limits] : {std::pair{"avatarPath", QRVBusinessImageShrinker::kProfile},
                                      std::pair{"certificatePath", QRVBusinessImageShrinker::kCertificate}}) {
        ASSERT_TRUE(fields.count(key)) << key;
        QFile file(QDir(services->files().root()).filePath(*fields.at(key).text()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << key;
        const QByteArray bytes = file.readAll();
        EXPECT_LE(bytes.size(), limits.maxBytes) << key;
        EXPECT_LE(QImage::fromData(bytes).width(), limits.maxWidth * 3) << key;
    }

    answerAlert("OK");
    ASSERT_TRUE(waitFor([&] { return top() == from; }));
}

TEST_F(BusinessSubmitFormTest, AnEditKeepsItsPicturesAndGoesBackToReview) {
    signIn("Trường An");
    const QString me = services->accounts().currentUser()->uid();
    cloud::Fields mine = listing("Trường An", 1.5, 1);
    mine["userID"] = me;
    mine["type"] = 2;
    mine["instruction"] = "B1, B2";
    mine["phone"] = "0241234";
    mine["email"] = "an@truong.vn";
    mine["address"] = "2 Láng";
    mine["wardName"] = "Văn Miếu";
    mine["avatarURL"] = "https://example.vn/a.jpg";
    mine["certificateURL"] = "https://example.vn/c.jpg";
    ASSERT_FALSE(services->console().set("Businesses", "mine", mine));

    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    EXPECT_TRUE(form->_isEditingMode);
    EXPECT_EQ(cell(form, Type::name)->txfInput->text(), "Trường An");
    EXPECT_EQ(cell(form, Type::type)->lblTitle->text(), "Trường/Trung tâm");
    auto* division = rowCell<QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell>(
        form->tableView, int(Type::divisionPicker));
    ASSERT_TRUE(division);
    EXPECT_EQ(division->lblProvince->text(), "Hà Nội");
    EXPECT_TRUE(division->lblProviceSubtitle->text().isEmpty());

    // The address row is scrolled away and back; what was typed stays.
    type(form, Type::address, "3 Láng");
    cell(form, Type::imageProfile);
    EXPECT_EQ(cell(form, Type::address)->txfInput->text(), "3 Láng");

    EXPECT_EQ(submit(form), "Đăng ký thành công");
    cloud::DocumentSnapshot stored;
    ASSERT_FALSE(services->console().get("Businesses", "mine", stored));
    EXPECT_EQ(stored.data().at("address").text(), QString("3 Láng"));
    EXPECT_EQ(stored.data().at("publishStatus").integer(), 11);
    EXPECT_EQ(stored.data().at("avatarURL").text(), QString("https://example.vn/a.jpg"));
    EXPECT_EQ(stored.data().at("certificateURL").text(), QString("https://example.vn/c.jpg"));
}

// The title says whether the person registers or edits their listing, and a listing moderation rejected
// says so over the rows, as it opens.
TEST_F(BusinessSubmitFormTest, TheFormSaysAnEditAndARejectedListing) {
    signIn("Trường An");
    const QString me = services->accounts().currentUser()->uid();
    struct Case {
        std::optional<int> status; // none: no listing yet
        QString title;
        bool saysRejected;
    };
    const Case cases[] = {
        {std::nullopt, Form::kTitle, false},
        {1, Form::kEditTitle, false},
        {11, Form::kEditTitle, false},
        {12, Form::kEditTitle, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.status ? std::to_string(*c.status) : "new";
        if (c.status) {
            cloud::Fields mine = listing("Trường An", 1.5, 1);
            mine["userID"] = me;
            mine["publishStatus"] = qint64(*c.status);
            ASSERT_FALSE(services->console().set("Businesses", "mine", mine));
        }
        Form* form = openForm();
        ASSERT_TRUE(form);
        ASSERT_TRUE(waitReady(form)) << name;
        EXPECT_EQ(form->title(), c.title) << name;
        EXPECT_EQ(form->lblState && form->lblState->isVisible(), c.saysRejected) << name;
        if (c.saysRejected && form->lblState) {
            EXPECT_EQ(form->lblState->text(), Form::kRejectedState);
            // Over the first row, whole.
            const QRect state(form->lblState->mapTo(form->tableView, QPoint()), form->lblState->size());
            const QRect firstRow(cell(form, Type::imageProfile)->mapTo(form->tableView, QPoint()),
                                 cell(form, Type::imageProfile)->size());
            EXPECT_LE(state.bottom(), firstRow.top());
            EXPECT_GE(state.height(), form->lblState->heightForWidth(state.width()));
        }
        window->setRootViewController(nullptr);
        flushDeletes();
    }
}

// The room left of a long name or introduction shows under its input in a place the row keeps for it: it
// covers neither the input nor the row's edge, and the row does not grow when it comes.
TEST_F(BusinessSubmitFormTest, TheRoomLeftHasItsPlaceUnderTheInput) {
    signIn("Lan");
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    const std::pair<Type, QString> rows[] = {
        {Type::name, QString(250, u'Đ')},
        {Type::instruction, QString("Hạng B2, học phí trọn gói.\n").repeated(60)},
    };
    for (const auto& [row, text] : rows) {
        Cell* c = cell(form, row);
        ASSERT_TRUE(c && c->lblTextRoom);
        const qreal height = form->tableView->rectForRow({0, int(row)}).height();
        type(form, row, text);
        QCoreApplication::processEvents();
        c = cell(form, row);
        ASSERT_TRUE(c->lblTextRoom->isVisible()) << int(row);
        EXPECT_EQ(form->tableView->rectForRow({0, int(row)}).height(), height) << int(row);
        QWidget* input = c->txvInput ? static_cast<QWidget*>(c->txvInput) : c->txfInput;
        const QRect room = c->lblTextRoom->geometry();
        EXPECT_FALSE(room.intersects(input->geometry())) << int(row);
        EXPECT_TRUE(c->contentView()->rect().contains(room)) << int(row);
        EXPECT_GE(room.height(), c->lblTextRoom->sizeHint().height()) << int(row);
        if (c->txvInput) {
            EXPECT_FALSE(c->txvInput->verticalScrollBar()->isVisible());
        }
    }
}

// An address copied with its line end, pasted into its one-line field, is the one line the person sees: the
// room left counts its characters, and the form sends it.
TEST_F(BusinessSubmitFormTest, AnAddressPastedWithItsLineEndIsOneLine) {
    signIn("Lan");
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    fillNewListing(form);
    const QString address = QString("Số 1 ngõ 2 phố Huế, ").repeated(14) + "Hà Nội"; // 286 characters
    Cell* c = cell(form, Type::address);
    ASSERT_TRUE(c && c->txfInput && c->lblTextRoom);
    c->txfInput->clear();
    c->txfInput->setFocus();
    QGuiApplication::clipboard()->setText(address + "\r\n");
    QTest::keySequence(c->txfInput, QKeySequence::Paste);
    EXPECT_EQ(c->txfInput->text(), address);
    EXPECT_EQ(form->editingBusiness->address, address);
    EXPECT_TRUE(c->lblTextRoom->isVisible());
    EXPECT_EQ(c->lblTextRoom->text(), "14");
    EXPECT_EQ(submit(form), "Đăng ký thành công");
    QGuiApplication::clipboard()->clear();
}

TEST_F(BusinessSubmitFormTest, TheLowerDivisionsNeedTheLevelAboveAndAChoiceKeepsTheFormsPlace) {
    signIn("Lan");
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    auto* division = rowCell<QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell>(
        form->tableView, int(Type::divisionPicker));
    ASSERT_TRUE(division);
    EXPECT_EQ(division->lblDistrict->text(), "Quận/Huyện");
    EXPECT_EQ(division->lblDistrictSubtitle->text(), "Chọn");
    tap(division->btnDistrict);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "Vui lòng chọn Tỉnh/Thành phố trước");
    answerAlert("OK");
    tap(division->btnWard);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "Vui lòng chọn Quận/Huyện trước");
    answerAlert("OK");

    // A choice sheet closes over the form where it opened, choice after choice: the person's next tap lands
    // on what they saw there, the district under the province just chosen.
    const QPointF place = form->tableView->contentOffset();
    const QPoint district = centerOf(division->btnDistrict);
    tap(division->btnProvince);
    answerAlert("Hà Nội");
    EXPECT_EQ(form->tableView->contentOffset(), place);
    tap(district);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "Chọn Quận/Huyện");
    answerAlert("Đống Đa");
    EXPECT_EQ(form->tableView->contentOffset(), place);
    EXPECT_EQ(form->editingBusiness->districtName, "Đống Đa");
}

TEST_F(BusinessSubmitFormTest, AFailedSubmissionKeepsEverythingTypedAndPicked) {
    signIn("Lan");
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    fillNewListing(form);

    // Each failure is told as what it is: only one a retry may mend is the network's.
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString says;
    };
    const Case cases[] = {
        {"an upload fails", [&] { services->files().switches().failNextCall(); }, Form::kFailedMessage},
        {"the disk is full",
         [&] { services->files().switches().failNextCall(cloud::CloudError::storageFull("full")); },
         QRVCloudFailure::kStorageFullMessage},
        {"the listing is refused",
         [&] { services->documents().switches().failNextCall(cloud::CloudError::invalidArgument("no")); },
         Form::kRefusedMessage},
        {"the address is refused",
         [&] {
             services->documents().switches().failNextCall(cloud::CloudError::invalidField(
                 "address", "The field \"address\" of Businesses is limited to 300 characters."));
         },
         Form::kRefusedFieldMessage.arg("Địa chỉ")},
        {"too many in a short time",
         [&] {
             services->documents().switches().failNextCall(cloud::CloudError::resourceExhausted("busy", 400));
         },
         "Bạn đã gửi quá nhiều trong thời gian ngắn. Vui lòng thử lại sau 7 phút."},
    };
    for (const Case& c : cases) {
        c.fail();
        EXPECT_EQ(submit(form), "Đã có lỗi xảy ra") << c.name;
        EXPECT_EQ(shownAlert()->message(), c.says) << c.name;
        answerAlert("OK");
        EXPECT_EQ(top(), form) << c.name;
        EXPECT_TRUE(listings().empty()) << c.name;
        EXPECT_TRUE(form->_curPickedProfileImage && form->_curPickedCertImage) << c.name;
        EXPECT_EQ(cell(form, Type::name)->txfInput->text(), "Trường B") << c.name;
    }

    EXPECT_EQ(submit(form), "Đăng ký thành công");
    EXPECT_EQ(listings().size(), 1u);
}

// A field the service refuses is named to the person, as the service named it. The retry sends the pictures
// the refused try uploaded, without uploading them again (each upload takes from the person's budget); a form
// closed without sending them removes them.
TEST_F(BusinessSubmitFormTest, ARefusalNamesTheFieldAndTheRetryUploadsNoPictureAgain) {
    signIn("Lan");
    const QDir folder(QDir(services->files().root()).filePath("BusinessProfileImages"));
    auto pictures = [&] { return folder.entryList(QDir::Files); };
    auto named = [](const cloud::Fields& listing, const char* field) {
        return QFileInfo(*listing.at(field).text()).fileName();
    };
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    fillNewListing(form);
    type(form, Type::website, "trang của tôi");
    EXPECT_EQ(submit(form), "Đã có lỗi xảy ra");
    EXPECT_EQ(shownAlert()->message(), Form::kRefusedFieldMessage.arg("Website"));
    answerAlert("OK");
    EXPECT_TRUE(listings().empty());
    const QStringList uploaded = pictures();
    EXPECT_EQ(uploaded.size(), 2);

    // Sent again as it is, then mended.
    EXPECT_EQ(submit(form), "Đã có lỗi xảy ra");
    answerAlert("OK");
    type(form, Type::website, "https://truong-b.vn");
    EXPECT_EQ(submit(form), "Đăng ký thành công");
    EXPECT_EQ(pictures(), uploaded);
    ASSERT_EQ(listings().size(), 1u);
    const cloud::Fields stored = listings().front().data();
    EXPECT_TRUE(uploaded.contains(named(stored, "avatarPath")));
    EXPECT_TRUE(uploaded.contains(named(stored, "certificatePath")));
    answerAlert("OK");
    ASSERT_TRUE(waitFor([&] { return top() == from; }));

    // Closed after a refusal: nothing it uploaded stays.
    form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    fillNewListing(form);
    type(form, Type::website, "trang của tôi");
    EXPECT_EQ(submit(form), "Đã có lỗi xảy ra");
    answerAlert("OK");
    EXPECT_EQ(pictures().size(), 4);
    form->btnBackTouchUpInside();
    EXPECT_TRUE(waitFor([&] { return pictures() == uploaded; }));
}

// What the form says after a save is the status the service stored: an edited rejected listing goes back to
// review (the road a rejection asks for), a disabled one stays disabled and the form says so.
TEST_F(BusinessSubmitFormTest, AfterASaveTheFormSaysTheStatusStored) {
    signIn("Trường An");
    cloud::Fields mine = listing("Trường An", 1.5, 1);
    mine["userID"] = services->accounts().currentUser()->uid();
    for (const auto& [key, value] : {std::pair{"instruction", "B1, B2"}, {"phone", "0241234"},
                                     {"email", "an@truong.vn"}, {"address", "2 Láng"}, {"wardName", "Văn Miếu"}})
        mine[key] = value;
    mine["type"] = 2;
    struct Case {
        qint64 before, after;
        QString title, message;
    };
    const Case cases[] = {
        {1, 11, Form::kSubmitted, Form::kSubmittedMessage},
        {11, 11, Form::kSubmitted, Form::kSubmittedMessage},
        {12, 11, Form::kSubmitted, Form::kSubmittedMessage},
        {2, 2, Form::kSaved, Form::kSavedDisabledMessage},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(services->console().set("Businesses", "mine", mine));
        Form* form = openForm();
        ASSERT_TRUE(form);
        ASSERT_TRUE(waitReady(form)) << c.before;
        ASSERT_TRUE(form->_isEditingMode) << c.before;
        // Moderation decides while the owner edits.
        ASSERT_FALSE(services->console().update("Businesses", "mine", {{"publishStatus", c.before}}));
        type(form, Type::address, "3 Láng");
        EXPECT_EQ(submit(form), c.title) << c.before;
        EXPECT_EQ(shownAlert()->message(), c.message) << c.before;
        cloud::DocumentSnapshot stored;
        ASSERT_FALSE(services->console().get("Businesses", "mine", stored));
        EXPECT_EQ(stored.data().at("publishStatus").integer(), c.after) << c.before;
        EXPECT_EQ(stored.data().at("address").text(), QString("3 Láng")) << c.before;
        answerAlert("OK");
        ASSERT_TRUE(waitFor([&] { return top() == from; })) << c.before;
    }
}

// A text over the service's limit is never sent only to be refused: the form counts as the service does,
// shows the room left near the limit, keeps the text and says what is too long and by how much.
TEST_F(BusinessSubmitFormTest, ATextTooLongIsKeptAndToldByHowMuch) {
    signIn("Lan");
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    fillNewListing(form);
    struct Case {
        Type row;
        QString text;
        QString room, title, message;
        QString fits = "B2";
    };
    const Case cases[] = {
        {Type::name, QString(205, u'Đ'), "\u22125", "Tên quá dài",
         "Tên có tối đa 200 ký tự. Vui lòng bớt 5 ký tự rồi gửi lại."},
        {Type::instruction, QString("B2\n").repeated(54) + "B2", "\u22125 dòng", "Thông tin đào tạo quá dài",
         "Thông tin đào tạo có tối đa 50 dòng. Vui lòng bớt 5 dòng rồi gửi lại."},
        {Type::phone, QString(55, u'9'), "\u22125", "Số điện thoại quá dài",
         "Số điện thoại có tối đa 50 ký tự. Vui lòng bớt 5 ký tự rồi gửi lại.", "0901"},
        {Type::email, QString(250, u'b') + "@b.vn", "\u22121", "Email quá dài",
         "Email có tối đa 254 ký tự. Vui lòng bớt 1 ký tự rồi gửi lại.", "b@b.vn"},
        {Type::address, QString("Số 1 ngõ 2 phố Huế, ").repeated(15) + "Hà Nội", "\u22126", "Địa chỉ quá dài",
         "Địa chỉ có tối đa 300 ký tự. Vui lòng bớt 6 ký tự rồi gửi lại.", "1 Huế"},
    };
    for (const Case& c : cases) {
        type(form, c.row, c.text);
        Cell* row = cell(form, c.row);
        ASSERT_TRUE(row && row->lblTextRoom);
        EXPECT_TRUE(row->lblTextRoom->isVisible()) << c.title.toStdString();
        EXPECT_EQ(row->lblTextRoom->text(), c.room) << c.title.toStdString();
        EXPECT_EQ(submit(form), c.title);
        EXPECT_EQ(shownAlert()->message(), c.message) << c.title.toStdString();
        answerAlert("OK");
        EXPECT_EQ(top(), form);
        EXPECT_TRUE(listings().empty());
        type(form, c.row, c.fits);
    }
    EXPECT_EQ(submit(form), "Đăng ký thành công");
}

// The pictures are shrunk and encoded beside the main thread, which keeps drawing the progress box.
TEST_F(BusinessSubmitFormTest, ThePicturesAreEncodedOffTheMainThread) {
    signIn("Lan");
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    fillNewListing(form);
    QList<QThread*> threads;
    QMutex guard;
    QRVDataProviderManager::pictureEncoder = [&](const QImage& image, int quality) {
        {
            QMutexLocker locked(&guard);
            threads << QThread::currentThread();
        }
        return platform::ui::Image::jpegData(image, quality / 100.0);
    };
    EXPECT_EQ(submit(form), "Đăng ký thành công");
    QRVDataProviderManager::pictureEncoder = nullptr;
    QMutexLocker locked(&guard);
    ASSERT_FALSE(threads.isEmpty());
    for (QThread* thread : threads)
        EXPECT_NE(thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(listings().size(), 1u);
}

TEST_F(BusinessSubmitFormTest, AFailedLookUpSaysSoAndShowsNoRows) {
    signIn("Lan");
    services->documents().switches().failNextCall();
    Form* form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->alertTitle(), "Không thể kết nối đến máy chủ, vui lòng kiểm tra kết nối mạng.");
    answerAlert("OK");
    EXPECT_TRUE(form->rowTypes().empty());
    EXPECT_FALSE(form->btnSubmit->isEnabled());
}

// The description box keeps its text as far from its rounded edge as the review box does.
TEST(BusinessSubmitFormCellTest, TheTextBoxKeepsTheReviewBoxsRoomAroundItsText) {
    Cell cell(QStringLiteral("description"));
    const QPlainTextEdit* box = cell.addTextView(QStringLiteral("Mô tả"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->document()->documentMargin(), 12);
}

} // namespace
