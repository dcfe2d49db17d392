/*
 * Runs a spelling check as a state machine, without any window. The caller starts the session,
 * scans, answers the word at which the scan stopped, and scans again; an answer such as Ignore or
 * Change sets the phase, and the next scan picks up from position_. The operations share the text,
 * position, highlight and phase, and closed_ overrides them: once it is set, no scan advances. The
 * adapter at the top connects the session to the list files and keeps the index in memory in step
 * with the learned list on disk.
 */
#include "core/spelling/spell_session.h"

#include <algorithm>

#include "core/common/cp1252.h"
#include "core/common/text.h"
#include "core/spelling/check_scan.h"
#include "core/spelling/messages.h"

namespace core::spelling {

namespace text = core::spelling_text;

Result<Lookup> WordListFiles::Look(std::string_view word) {
    // The session keeps the Ignore All list itself.
    static const std::set<std::string> kNoneIgnored;
    return IsKnown(files_, lists_, word, kNoneIgnored);
}

Status WordListFiles::Learn(std::string_view word) {
    Result<LetterIndex> learned =
        spelling::Learn(files_, lists_.learnedPath, word, lists_.journalDir);
    if (!learned.Ok()) return learned.status();
    // Learning can move later groups down by one record, so the index from before would send Look
    // to the wrong records.
    lists_.learnedIndex = *learned;
    return Status::Success();
}

// Held with LF so that Done can compare it directly with the working text; line breaks alone then
// make no difference.
SpellSession::SpellSession(std::string_view entryText) : input_(ToLf(entryText)) {}

void SpellSession::Start() {
    finished_ = false;
    ignored_.clear();
    working_ = input_;
    position_ = 0;
    phase_ = CheckPhase::Checking;
}

Result<CheckStop> SpellSession::Scan(KnownWords& lists, const std::function<void()>& betweenWords) {
    CheckStop stop;
    currentWord_.clear();
    // Reads the members afresh on every turn: what runs between the words
    // (Cancel, Done) acts on them.
    while (!closed_) {
        std::string word = NextWord(working_, position_);
        if (word.empty()) {
            finished_ = true;
            break;
        }
        bool known = ignored_.count(word) != 0;
        if (!known) {
            Result<Lookup> lookup = lists.Look(word);
            if (!lookup.Ok()) {
                closed_ = true;
                phase_ = CheckPhase::Closed;
                return lookup.status();
            }
            if (lookup->position) searchPosition_ = *lookup->position;
            known = lookup->known;
        }
        if (!known) {
            highlightStart_ = WordStart(position_, word.size());
            highlightLength_ = word.size();
            // Copied before the word is moved into the stop below; IgnoreAll works from this copy.
            currentWord_ = word;
            phase_ = CheckPhase::WordShown;
            stop.unknown =
                UnknownWord{std::move(word), highlightStart_, highlightLength_, HighlightedText()};
            break;
        }
        if (betweenWords) betweenWords();
    }
    // Closing outranks finishing: the stop is then empty, whether the session was closed before
    // the call or by betweenWords.
    if (closed_) {
        phase_ = CheckPhase::Closed;
        return stop;
    }
    if (finished_) {
        Finish();
        stop.finished = true;
    }
    return stop;
}

void SpellSession::Finish() {
    position_ = 0;
    highlightStart_ = 0;
    highlightLength_ = 0;
    phase_ = CheckPhase::Finished;
}

void SpellSession::Ignore() {
    if (!closed_) phase_ = CheckPhase::Checking;
}

std::optional<std::string> SpellSession::IgnoreAll() {
    std::string word = LowerCase(Trim(currentWord_));
    const bool added = ignored_.insert(word).second;
    Ignore();
    if (!added) return std::nullopt;
    return word;
}

ChangeOutcome SpellSession::Change(std::string_view replacement) {
    ChangeOutcome outcome;
    if (phase_ != CheckPhase::WordShown) return outcome;
    const std::string lf = ToLf(Trim(replacement));
    if (lf != ToLf(HighlightedText())) {
        // With a word of 3 characters at start 2, position_ is 6; taking off 3 + 1 gives 2, the
        // number of characters before the word, whatever the length of the replacement.
        working_.replace(highlightStart_, highlightLength_, lf);
        // Back to the character before the word: the scan goes on with the
        // replacement's first character.
        position_ -= highlightLength_ + 1;
        outcome.replaced = true;
    } else {
        outcome.message = text::Note(text::kNothingChanged, text::kNothingChangedTitle);
    }
    Ignore();
    return outcome;
}

Result<LearnOutcome> SpellSession::Learn(KnownWords& lists, std::string_view typed) {
    LearnOutcome outcome;
    const std::string word = Trim(typed);
    if (word.empty()) return outcome;
    if (Trim(HighlightedText()).size() > kLearnedLongest) {
        outcome.message = text::Note(text::kTooLong, text::kTooLongTitle);
        return outcome;
    }
    // Only the list changes: the text keeps the highlighted word, even when another was typed, and
    // the scan goes on behind it.
    Status learned = lists.Learn(word);
    if (!learned.Ok()) {
        closed_ = true;
        phase_ = CheckPhase::Closed;
        return learned;
    }
    outcome.learned = true;
    Ignore();
    return outcome;
}

void SpellSession::Recheck() {
    position_ = 0;
    finished_ = false;
    Ignore();
}

CheckStop SpellSession::Cancel() {
    finished_ = true;
    CheckStop stop;
    if (closed_) return stop;
    Finish();
    stop.finished = true;
    return stop;
}

std::optional<std::string> SpellSession::Done() {
    finished_ = false;
    // A session the lists' failure closed hands nothing back: the entry
    // keeps its text.
    const bool wasClosed = closed_;
    closed_ = true;
    phase_ = CheckPhase::Closed;
    // The empty test also covers a session that was never started.
    if (wasClosed || working_.empty() || working_ == input_) return std::nullopt;
    return ToCrLf(working_);
}

void SpellSession::Abandon() {
    closed_ = true;
    phase_ = CheckPhase::Closed;
}

std::string SpellSession::HighlightedText() const {
    // Start puts the input back without touching the highlight, so the start may lie past the end,
    // where substr would throw. A length that runs past the end is merely cut.
    return working_.substr(std::min(highlightStart_, working_.size()), highlightLength_);
}

bool SpellSession::CanRecheck() const { return !Trim(working_).empty(); }

bool SpellSession::IsChoice(std::string_view chosen) const {
    return !chosen.empty() && chosen != HighlightedText();
}

}  // namespace core::spelling
