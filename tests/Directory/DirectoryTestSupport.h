/*
 * Helpers for the directory tests: fixed timestamps, a listing's fields, listings seeded in one
 * write, the listing or detail screen put in the window, table rows turned into short names, a
 * row's cell, the top alert and its buttons, and analytics counts. A test usually writes documents
 * through the console, shows a screen, then reads its rows with rowNames or rowCell. The helpers
 * use services and window, which this class does not set itself, so the base fixture's SetUp has
 * to run before any of them.
 */
#pragma once

#include "App/AppTestSupport.h"
#include "Common/NavigationTestSupport.h"
#include "Common/QRVCellHelperBusinessDetail.h"
#include "Common/QRVCellHelperBusinessListing.h"
#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVReview.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/QRVBusinessDetailViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingViewController.h"

#include <QAbstractButton>

#include <any>

// The app after its launch (sample content, cloud services in the test's home) with the directory's screens
// shown as a person reaches them, and what the cloud holds written straight through the maker's console.
class DirectoryScreenTest : public AppTest {
protected:
    // Adds whole seconds to one fixed base in microseconds, so a larger argument always gives a
    // later timestamp; for example, at(2) is the base plus 2,000,000 µs.
    static platform::cloud::Timestamp at(qint64 seconds) {
        return platform::cloud::Timestamp::fromMicroseconds(1700000000000000LL + seconds * 1000000LL);
    }

    // An enabled listing in Hà Nội (Đống Đa, Văn Miếu unless said otherwise), ranked by rank then update.
    static platform::cloud::Fields listing(const QString& name, double rank, qint64 updated,
                                           qint64 province = 1, qint64 district = 6, qint64 ward = 5) {
        // provinceName and districtName stay "Hà Nội" and "Đống Đa" whatever ids are passed, so
        // the names match the ids only for the defaults. createAt is the same as updateAt.
        return {{"userID", "owner"},        {"name", name},           {"provinceID", province},
                {"provinceName", "Hà Nội"}, {"districtID", district}, {"districtName", "Đống Đa"},
                {"wardID", ward},           {"publishStatus", 1},     {"rankScore", rank},
                {"updateAt", at(updated)},  {"createAt", at(updated)}};
    }

    // n listings "L01".."Lnn", best ranked first in that order.
    void addListings(int n, qint64 province = 1) {
        // Every listing goes in one console write. A non-empty error from set stops the test. For
        // example, i = 3 gives "L03" with rank 97 and update at(3), so L01 has the highest rank.
        // The two-digit padding keeps the text order the same as the number order up to 99.
        std::vector<std::pair<QString, platform::cloud::Fields>> documents;
        for (int i = 1; i <= n; ++i) {
            const QString name = QString("L%1").arg(i, 2, 10, QChar('0'));
            documents.push_back({name, listing(name, 100.0 - i, i, province)});
        }
        ASSERT_FALSE(services->console().set("Businesses", documents));
    }

    QRVBusinessListingViewController* showListing() {
        // The raw pointer is taken before the move, because after it screen is empty. The screen
        // itself is then owned by the navigation controller that becomes the window's root.
        auto screen = QKViewController::qk_instantiateFrom<QRVBusinessListingViewController>(
            QRVStoryboard(QRVStoryboard::business));
        EXPECT_TRUE(screen);
        auto* shown = screen.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(screen)));
        return shown;
    }

    QRVBusinessDetailViewController* showDetail(const std::shared_ptr<QRVBusiness>& business) {
        auto screen = QKViewController::qk_instantiateFrom<QRVBusinessDetailViewController>(
            QRVStoryboard(QRVStoryboard::business));
        EXPECT_TRUE(screen);
        // The listing is given to the screen before it goes into the window, so the screen has it
        // when it is first shown.
        screen->business = business;
        auto* shown = screen.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(screen)));
        return shown;
    }

    // A listing as the listing screen would hand it over.
    std::shared_ptr<QRVBusiness> readListing(const QString& id) {
        // Each call builds a new QRVBusiness from a fresh read, so two calls give two separate
        // copies of the same document.
        platform::cloud::DocumentSnapshot snapshot;
        EXPECT_FALSE(services->console().get("Businesses", id, snapshot));
        return std::make_shared<QRVBusiness>(snapshot);
    }

    // A short name for each row value: "title:…", "empty:…", "spinner", "listing:<position>:<name>", and the
    // detail's "profile", "rating", "instruction", "contact:<type>", "review:<content>".
    static QStringList rowNames(const std::vector<std::any>& rows) {
        // Each value is tried as a general, a listing or a detail helper, in that order; any other
        // type gives "?". A general value that is not the loading indicator gives "general". A
        // listing or detail value that matches none of the cases tested adds no name, so the list
        // can be shorter than rows.
        QStringList names;
        for (const std::any& value : rows) {
            if (const auto* general = std::any_cast<QRVCellHelperGeneral>(&value)) {
                names << (general->is<QRVCellHelperGeneral::indicatorLoading>() ? "spinner" : "general");
            } else if (const auto* listing = std::any_cast<QRVCellHelperBusinessListing>(&value)) {
                using L = QRVCellHelperBusinessListing;
                if (const auto* b = listing->as<L::business>()) {
                    // int(position) indexes this array, so it relies on the enum being ordered
                    // first, middle, end.
                    static const char* positions[] = {"first", "middle", "end"};
                    names << QString("listing:%1:%2")
                                 .arg(positions[int(b->position)], b->value->name.value_or("?"));
                } else if (const auto* t = listing->as<L::sectionTitle>()) {
                    names << "title:" + t->value;
                } else if (const auto* e = listing->as<L::empty>()) {
                    names << "empty:" + e->value;
                }
            } else if (const auto* detail = std::any_cast<QRVCellHelperBusinessDetail>(&value)) {
                using D = QRVCellHelperBusinessDetail;
                if (detail->is<D::profileBasic>())
                    names << "profile";
                else if (detail->is<D::ratingAvg>())
                    names << "rating";
                else if (detail->is<D::instruction>())
                    names << "instruction";
                else if (const auto* c = detail->as<D::contactInfoItem>()) {
                    // int(cellType) indexes this array in the order phone, email, website,
                    // address.
                    static const char* types[] = {"phone", "email", "website", "address"};
                    names << QString("contact:") + types[int(c->cellType)];
                } else if (const auto* t = detail->as<D::sectionHeaderTitle>()) {
                    names << "title:" + t->value;
                } else if (const auto* r = detail->as<D::review>()) {
                    names << "review:" + r->value->content.value_or("");
                }
            } else {
                names << "?";
            }
        }
        return names;
    }

    // Scrolls the row into view so that its cell is made, and answers it.
    template <class Cell = platform::ui::TableViewCell>
    Cell* rowCell(platform::ui::TableView* table, int row) {
        // The scroll has no animation, and the events are processed so the table makes the row's
        // cell before it is asked for. Only section 0 is used. The result is null if there is no
        // cell or the cell is not of type Cell.
        table->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        return qobject_cast<Cell*>(table->cellForRow({0, row}));
    }

    platform::ui::AlertController* shownAlert() const {
        // Null when the top-most controller is not an AlertController.
        return qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
    }

    // Taps the alert's (or action sheet's) button of that title as a person would.
    void answerAlert(const QString& title) {
        platform::ui::AlertController* alert = shownAlert();
        ASSERT_TRUE(alert);
        QAbstractButton* choice = nullptr;
        // Hidden buttons are skipped. If several visible buttons have the title, the last one
        // found is tapped.
        for (QAbstractButton* candidate : alert->view()->findChildren<QAbstractButton*>())
            if (candidate->isVisible() && candidate->text() == title)
                choice = candidate;
        ASSERT_TRUE(choice) << title.toStdString();
        tap(choice);
        QCoreApplication::processEvents();
        // Events are processed and pending deletes flushed, so the alert that was dismissed is
        // gone before the next check, including the next shownAlert.
        flushDeletes();
    }

    // Counts the analytics entries of kind "event" that have this name.
    int eventCount(const QString& name) const { return int(analytics("event", name).size()); }
};
