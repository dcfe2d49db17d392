/*
 * Supplies the wording of printing and the functions that turn it into complete messages.
 * Constants ending in Before and After are two halves of one text, joined around a value known
 * only at run time, so the blanks, brackets and apostrophes at their edges belong to the result.
 * Most messages only report and offer OK; SearchQuestion asks and offers Yes and No.
 */
#pragma once

#include <string>
#include <string_view>

#include "platform/messages.h"

// Texts and titles of printing: the print dialog, the printed page and the
// command-line tool's print command.
namespace core::print_text {

inline constexpr std::string_view kDialogTitle = "Print Entires";
inline constexpr std::string_view kPrintAll = "Print All";
inline constexpr std::string_view kPrintCurrent = "Print Current Entry";
inline constexpr std::string_view kPrintFromTo = "Print From/To";
inline constexpr std::string_view kFrom = "From:";
inline constexpr std::string_view kTo = "To:";
inline constexpr std::string_view kPickDate = "...";
inline constexpr std::string_view kUseColors = "Print Using Font Colors";
inline constexpr std::string_view kSetup = "Printer &Setup";
inline constexpr std::string_view kPrint = "&Print";
inline constexpr std::string_view kCancel = "&Cancel";
inline constexpr std::string_view kPleaseWait = "Printing... Please Wait.";
// Its access key is L, where kCancel of the dialog uses C.
inline constexpr std::string_view kPanelCancel = "Cance&l";

// The printed page.
inline constexpr std::string_view kTitleBefore = "The following has been printed from ";
// Starts with the apostrophe because PrintTitle puts the trimmed name directly before it: "Owner"
// gives "The following has been printed from Owner's Diary:".
inline constexpr std::string_view kTitleAfter = "'s Diary:";
inline constexpr std::string_view kDateLineStart = "*****  ";
// Stands between the date and the mark, and is printed even when the mark is empty.
inline constexpr std::string_view kDateLineGap = "  ";
// The mark PageLayout adds to the date line when an entry runs on to another page.
inline constexpr std::string_view kContinuation = "(Continuation)";

inline constexpr std::string_view kFinished = "Finished printing.";
inline constexpr std::string_view kFinishedTitle = "Finished";
inline constexpr std::string_view kCanceled = "Printing canceled at your request.";
inline constexpr std::string_view kCanceledTitle = "Printing Canceled";
inline constexpr std::string_view kCantPrint =
    "An unexpected error has occured while trying to print.";
inline constexpr std::string_view kCantPrintTitle = "Can't print";
// The desktop program's printing is a module loaded at the first print.
inline constexpr std::string_view kModuleMissingBefore =
    "Printing is not available: the print module of Quillmark could not be loaded (";
// Closes the bracket that kModuleMissingBefore opens; change the two together.
inline constexpr std::string_view kModuleMissingAfter = "). Please reinstall Quillmark to print.";
inline constexpr std::string_view kModuleMissingTitle = "Can't print";
inline constexpr std::string_view kInvalidDates = "Please enter valid date(s).";
inline constexpr std::string_view kInvalidDatesTitle = "Invalid Date(s)";

// The matches viewer's question before it prints its hits.
inline constexpr std::string_view kSearchQuestionBefore = "Print the results of this search (";
// The leading blank separates the number from the word, and the bracket closes the one in
// kSearchQuestionBefore.
inline constexpr std::string_view kSearchQuestionAfter = " entries)?";
inline constexpr std::string_view kSearchQuestionTitle = "Print?";

inline platform::Message Finished() {
    return {std::string(kFinished), std::string(kFinishedTitle), platform::Icon::Information,
            platform::Buttons::Ok};
}
inline platform::Message Canceled() {
    return {std::string(kCanceled), std::string(kCanceledTitle), platform::Icon::Information,
            platform::Buttons::Ok};
}
// Failures to print carry the Critical icon, while an end or a cancel is reported with
// Information.
inline platform::Message CantPrint() {
    return {std::string(kCantPrint), std::string(kCantPrintTitle), platform::Icon::Critical,
            platform::Buttons::Ok};
}
// `reason` is placed between the brackets exactly as given, so it should read well there without a
// full stop of its own.
inline platform::Message ModuleMissing(const std::string& reason) {
    return {std::string(kModuleMissingBefore) + reason + std::string(kModuleMissingAfter),
            std::string(kModuleMissingTitle), platform::Icon::Critical, platform::Buttons::Ok};
}
// Uses Exclamation instead of Critical: the dates entered are at fault, not the printing.
inline platform::Message InvalidDates() {
    return {std::string(kInvalidDates), std::string(kInvalidDatesTitle),
            platform::Icon::Exclamation, platform::Buttons::Ok};
}
// 12 hits give "Print the results of this search (12 entries)?". The caller has to look at the
// answer before it prints.
inline platform::Message SearchQuestion(long hits) {
    return {std::string(kSearchQuestionBefore) + std::to_string(hits) +
                std::string(kSearchQuestionAfter),
            std::string(kSearchQuestionTitle), platform::Icon::Question, platform::Buttons::YesNo};
}

}  // namespace core::print_text
