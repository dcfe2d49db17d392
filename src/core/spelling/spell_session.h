#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/common/status.h"
#include "core/spelling/word_lists.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace core::spelling {

// The word lists as a check asks them: whether a word is known, and
// teaching one. Tests give a session small lists of their own.
class KnownWords {
  public:
    virtual ~KnownWords() = default;
    // Whether `word` (small letters a to z, not empty) is in either list, and
    // the main list's search position when the main list was searched.
    // Failure: as IsKnown.
    virtual Result<Lookup> Look(std::string_view word) = 0;
    // Adds `word` (trimmed, not empty, at most 33 characters) to the learned
    // list; from then on it is known. Failure: as Learn.
    virtual Status Learn(std::string_view word) = 0;
};

// The two list files of the program directory, as loaded when the check
// dialog opens; the learned list's index is reloaded after every Learn.
class WordListFiles final : public KnownWords {
  public:
    WordListFiles(platform::FileSystem& files, WordLists lists)
        : files_(files), lists_(std::move(lists)) {}
    Result<Lookup> Look(std::string_view word) override;
    Status Learn(std::string_view word) override;
    // For the look-up list, which reads the main list itself.
    const WordLists& Lists() const { return lists_; }

  private:
    platform::FileSystem& files_;
    WordLists lists_;
};

// Where a check stands. Checking: a scan is due (the window shows
// "Checking..." and calls Scan) or running. WordShown: stopped at an
// unknown word, the buttons wait. Finished: the end of the text was reached
// or the check was cancelled. Closed: Done, or a failure of the lists; the
// dialog goes away and nothing scans any more.
enum class CheckPhase { Checking, WordShown, Finished, Closed };

// An unknown word the scan stopped at: its small letters as the scan
// collected them, where it stands in the working text (counted from 0, the
// text box's own positions) and the text there as written.
struct UnknownWord {
    std::string word;
    std::size_t start = 0;
    std::size_t length = 0;
    std::string written;
};

// What a scan, or Cancel, leaves for the window to show, in this order: the
// word it stopped at, if any; then the finished state, if the check has
// finished (a Cancel served while the scan ran finishes it even when the
// scan then stops at a word). Neither after the dialog was closed.
struct CheckStop {
    std::optional<UnknownWord> unknown;
    bool finished = false;
};

// What Change did with the replacement: put it in place of the highlighted
// word, or left the text as it was with "Nothing Changed" to show.
struct ChangeOutcome {
    bool replaced = false;
    std::optional<platform::Message> message;
};

// What Learn did: taught the word (the check then goes on), or nothing, with
// "Too Long" to show for a highlighted word of more than 33 characters, or
// without a message for an empty word field.
struct LearnOutcome {
    bool learned = false;
    std::optional<platform::Message> message;
};

// The check dialog's session, without the dialog: the working text, the
// scan position (characters counted from 1, the last one examined; 0
// before the first), the highlight, the finished mark and the Ignore All
// list. The working text has LF line breaks, as the text box holds it, so
// its positions are the text box's; Done gives the text back with CR LF.
// Every operation that goes on checking leaves the phase Checking: the
// window then shows the checking state and calls Scan.
class SpellSession {
  public:
    // `entryText`: the entry's text, Windows-1252 with CR LF line breaks.
    // The working text stays empty until Start.
    explicit SpellSession(std::string_view entryText);

    // Starts a check: the finished mark cleared, the Ignore All list emptied,
    // the working text the entry's, the position 0.
    void Start();
    // Scans on from the position to the next word that the Ignore All list
    // and the lists do not know, then applies the finished check.
    // `betweenWords` runs after each known word (the window lets its events
    // through there, so Cancel and Done are served while a long text is
    // checked). A failure of the lists closes the session.
    Result<CheckStop> Scan(KnownWords& lists, const std::function<void()>& betweenWords = {});

    // Ignore: the check goes on after the word.
    void Ignore();
    // Ignore All: the current word, trimmed, in small letters, is known for
    // the rest of this check (Recheck included), then Ignore. Returns the
    // word when the list did not hold it yet.
    std::optional<std::string> IgnoreAll();
    // Change, its second step: the replacement as typed (CR LF), trimmed. If
    // it differs from the highlighted text it takes the word's place (an
    // empty one deletes the word) and the scan resumes at its first
    // character, so it is checked too. Either way the check goes on. Does
    // nothing while no word is shown.
    ChangeOutcome Change(std::string_view replacement);
    // Learn: the word field's text as typed. An empty word, or a highlighted
    // word of more than 33 characters, teaches nothing and the word stays
    // shown. Otherwise the word goes to the learned list and the check goes
    // on. A failure of the list closes the session.
    Result<LearnOutcome> Learn(KnownWords& lists, std::string_view typed);
    // Recheck: the working text from its start; the Ignore All list is kept.
    void Recheck();
    // Cancel (or Escape while the check runs): the finished mark set and,
    // unless the dialog was closed, the finished state.
    CheckStop Cancel();
    // Done: the working text, with CR LF, when it is not empty and differs
    // from the entry's text; nothing otherwise, and nothing once the session
    // was closed (the entry then keeps its text). Closes the session.
    std::optional<std::string> Done();
    // The dialog goes away without Done (a failure of the look-up list).
    void Abandon();

    CheckPhase Phase() const { return phase_; }
    // The finished mark: the look-up list and Escape ask it.
    bool Finished() const { return finished_; }
    const std::string& WorkingText() const { return working_; }
    std::size_t Position() const { return position_; }
    std::size_t HighlightStart() const { return highlightStart_; }
    std::size_t HighlightLength() const { return highlightLength_; }
    // The working text under the highlight.
    std::string HighlightedText() const;
    // The word the scan last stopped at, in small letters; empty while a
    // scan runs.
    const std::string& CurrentWord() const { return currentWord_; }
    // Where the main list's last search ended, for the look-up list.
    long SearchPosition() const { return searchPosition_; }
    const std::set<std::string>& IgnoredWords() const { return ignored_; }
    // Whether Recheck stays enabled in the finished state: not for a blank
    // working text.
    bool CanRecheck() const;
    // Whether a word the look-up list returned is the user's choice: not
    // empty and not the highlighted text.
    bool IsChoice(std::string_view chosen) const;

  private:
    // The finished state: position and highlight back to 0.
    void Finish();

    std::string input_;    // the entry's text, LF line breaks
    std::string working_;  // LF line breaks, so positions are the text box's
    std::set<std::string> ignored_;
    std::string currentWord_;
    std::size_t position_ = 0;
    std::size_t highlightStart_ = 0;
    std::size_t highlightLength_ = 0;
    long searchPosition_ = 0;
    bool finished_ = false;
    bool closed_ = false;
    CheckPhase phase_ = CheckPhase::Checking;
};

}  // namespace core::spelling
