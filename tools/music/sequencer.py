"""Turns the score's arrangement into a flat list of note events in music time."""
import re
from dataclasses import dataclass, field

NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
PITCH_CLASS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


@dataclass
class Event:
    track: str
    time: float          # music seconds
    dur: float           # gate length in seconds (0 for one-shots)
    notes: tuple
    vel: float
    params: dict = field(default_factory=dict)


def note_number(name):
    m = NOTE_RE.match(name)
    if not m:
        raise ValueError(f"not a note name: {name!r}")
    letter, accidental, octave = m.groups()
    shift = {"#": 1, "b": -1}.get(accidental, 0)
    return 12 * (int(octave) + 1) + PITCH_CLASS[letter] + shift


def hit_velocity(token):
    if token == "x":
        return 1.0
    if token == "o":
        return 0.55
    if token.isdigit() and len(token) == 1 and token != "0":
        return int(token) / 10.0
    raise ValueError(f"not a hit step: {token!r}")


def pattern_bars(score, name):
    return [row.split() for row in score.PATTERNS[name].split("|")]


def section_beats(section):
    return section.get("beats", [4] * section["bars"])


class Clock:
    """Beats from the first bar line to seconds.

    The score's tempo holds except in sections that set their own "bpm"; the
    tempo changes at those sections' first and last bar lines.
    """

    def __init__(self, score):
        self.beat_s = 60.0 / score.BPM
        self.offset = score.MUSIC_OFFSET
        # (first beat, its timeline second, seconds per beat) from each change on
        self.segments = [(0.0, score.FIRST_BAR, self.beat_s)]
        beat = 0.0
        for section in score.SECTIONS:
            beat_s = 60.0 / section.get("bpm", score.BPM)
            first, start, current = self.segments[-1]
            if beat_s != current:
                self.segments.append((beat, start + (beat - first) * current, beat_s))
            beat += float(sum(section_beats(section)))

    def _segment(self, beat):
        found = self.segments[0]
        for segment in self.segments:
            if segment[0] <= beat + 1e-9:
                found = segment
        return found

    def timeline(self, beat):
        first, start, beat_s = self._segment(beat)
        return start + (beat - first) * beat_s

    def music_time(self, beat):
        return self.timeline(beat) + self.offset

    def beat_length(self, beat):
        """Seconds per beat at this beat."""
        return self._segment(beat)[2]


def _pitches(mode, token, chord, score):
    """MIDI notes a step plays, or None for a rest."""
    root, tones = score.CHORDS[chord]
    if mode == "note":
        return (note_number(token),)
    if mode == "root":
        return ({"R": root, "O": root + 12, "F": root + 7}[token],)
    if mode == "chord":
        if token != "C":
            raise ValueError(f"not a chord step: {token!r}")
        return tuple(tones)
    if mode == "arp":
        ladder = list(tones) + [t + 12 for t in tones]
        return (ladder[int(token)],)
    raise ValueError(mode)


def swing(score, steps_per_bar, k):
    """Late fraction of a step: sixteenths off the eighth grid lag a little."""
    return score.SWING if steps_per_bar == 16 and k % 2 == 1 else 0.0


def _automation(section, track, progress):
    """Parameter values a section's ramps give a track at progress 0..1."""
    params = {}
    for key, (start, end) in section.get("auto", {}).items():
        name, param = key.split(".")
        if name == track:
            params[param] = start + (end - start) * progress
    return params


def _with_gain(vel, params):
    gain = params.pop("gain", 0.0)
    return vel * 10.0 ** (gain / 20.0)


def sequence_sections(score, clock):
    events = []
    beat = 0.0
    for section in score.SECTIONS:
        beats = section_beats(section)
        if len(beats) != section["bars"]:
            raise ValueError(f"section {section['name']}: beats do not match bars")
        start_tl = clock.timeline(beat)
        if abs(start_tl - section["at"]) > 1e-9:
            raise ValueError(f"section {section['name']} starts at {start_tl} s, "
                             f"not at {section['at']} s")
        chords = section["chords"].split()
        if len(chords) != section["bars"]:
            raise ValueError(f"section {section['name']}: one chord per bar needed")
        total = float(sum(beats))
        for track, plan in section["play"].items():
            events += _play_track(score, clock, section, track, plan.split(), beats,
                                  chords, beat, total)
        beat += total
    return events, beat


def _play_track(score, clock, section, track, plan, beats, chords, section_beat, total):
    mode = score.TRACKS[track]["mode"]
    gate = score.TRACKS[track].get("gate", 1.0)
    shift = score.TRACKS[track].get("transpose", 0)
    events = []
    held = None          # [start_beat, length_beats, notes, chord, token]

    def close():
        nonlocal held
        if held is not None:
            start, length, notes, _, _ = held
            progress = (start - section_beat) / total
            params = _automation(section, track, progress)
            vel = _with_gain(1.0, params)
            events.append(Event(track, clock.music_time(start), length * gate * clock.beat_length(start),
                                notes, vel, params))
            held = None

    bar_beat = section_beat
    for i, bar_len in enumerate(beats):
        name = plan[i % len(plan)]
        if name == "_":
            close()
            bar_beat += bar_len
            continue
        rows = pattern_bars(score, name)
        row = rows[i % len(rows)]
        step = 4.0 / len(row)
        for k, token in enumerate(row):
            at = bar_beat + k * step + swing(score, len(row), k) * step
            if at >= bar_beat + bar_len - 1e-9:
                break
            if mode == "hit":
                if token != ".":
                    progress = (at - section_beat) / total
                    params = _automation(section, track, progress)
                    vel = _with_gain(hit_velocity(token), params)
                    events.append(Event(track, clock.music_time(at), 0.0, (), vel, params))
                continue
            if token == "-":
                if held is None:
                    continue
                if k == 0 and mode != "note" and held[3] != chords[i]:
                    token = held[4]          # new chord under a held step: play it anew
                else:
                    held[1] += step
                    continue
            if (k == 0 and held is not None and mode in ("chord", "root")
                    and held[4] == token and held[3] == chords[i]
                    and abs(held[0] + held[1] - at) < 1e-9):
                held[1] += step              # same chord held up to the bar line: tie
                continue
            close()
            if token != ".":
                notes = tuple(n + shift for n in _pitches(mode, token, chords[i], score))
                held = [at, step, notes, chords[i], token]
        bar_beat += bar_len
    close()
    return events


def sequence_hits(score, clock):
    events = []
    for track, tl, dur, vel in score.HITS:
        events.append(Event(track, tl + clock.offset, dur, (), vel))
    return events


def sequence_switches(score, clock):
    """Accent patterns over each of the picture's switch windows."""
    events = []
    for start, end, kind in score.SWITCHES:
        accent = score.ACCENTS[kind]
        for track, name in accent["play"].items():
            rows = pattern_bars(score, name)
            steps = [tok for row in rows for tok in row]
            step_s = 4.0 * clock.beat_s / len(rows[0])
            k = 0
            while start + k * step_s < end - 1e-9:
                token = steps[k % len(steps)]
                if token != ".":
                    progress = k * step_s / (end - start)
                    grow = accent["vel_from"] + (1.0 - accent["vel_from"]) * progress
                    late = swing(score, len(rows[0]), k) * step_s
                    events.append(Event(track, start + k * step_s + late + clock.offset, 0.0,
                                        (), hit_velocity(token) * grow))
                k += 1
    return events


def sequence(score):
    clock = Clock(score)
    events, _ = sequence_sections(score, clock)
    events += sequence_hits(score, clock)
    events += sequence_switches(score, clock)
    events.sort(key=lambda e: (e.time, e.track))
    return events
