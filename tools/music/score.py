"""The soundtrack as data: tempo, chords, instruments, patterns, arrangement.

Times given in seconds are timeline seconds (the picture's clock). The music
starts MUSIC_OFFSET seconds before the timeline's 0, when loading completes.

Pattern grammar: a pattern is one or more bars separated by "|"; each bar is
a row of whitespace-separated steps that divide a 4-beat bar evenly (a 2-beat
bar plays the first half). Steps by track mode:
  hit    x = full, o = soft, 1..9 = tenths of full, . = rest
  root   R = chord root, O = root an octave up, F = the fifth, - hold, . rest
  chord  C = the chord's tones, - hold, . rest
  arp    0..7 = index into the chord's tones and the same an octave up
  note   note names (D5, Bb4, C#5), - hold, . rest
A hold at the start of a bar carries the previous note over the bar line
(chord and root steps restart instead when the chord changes), and a chord or
root step that repeats one held up to the bar line under the same chord ties
with it, so pads and long bass notes sustain across bars.
"""

BPM = 120.0            # one beat = 0.5 s: every whole timeline second is a beat
MUSIC_OFFSET = 2.68    # music time of timeline 0 (the loading wipe)
FIRST_BAR = -1.0       # timeline time of the first bar line
LENGTH_SAMPLES = 6059 * 1152 - 1728   # encoder delay and padding fill 6059 frames
SWING = 0.1            # off-beat sixteenths come this fraction of a step late
# The closing zoom's final dive fills the view with flat orange at this
# timeline second: the first frame without a detail of the last image is
# frame 9084 at 60 fps, heard at music time 150.05 s (the music starts in
# frame 81). The picture ends at PICTURE_ENDS; the last chord and its tail
# fit between.
ZOOM_LANDS = 147.37
PICTURE_ENDS = 151.0

# Root (bass MIDI note) and the tones the pads, stabs and arpeggios use.
CHORDS = {
    "Dm9":    (38, [53, 57, 60, 64]),
    "Bbmaj9": (34, [53, 57, 60, 62]),
    "Fmaj7":  (41, [52, 57, 60, 64]),
    "Csus2":  (36, [55, 60, 62, 67]),
    "Dm":     (38, [57, 60, 62, 65]),
    "Bb":     (34, [57, 58, 62, 65]),
    "F":      (41, [57, 60, 65, 67]),
    "C":      (36, [55, 60, 64, 67]),
    "Am":     (33, [57, 60, 64, 67]),
    "Gm":     (43, [55, 58, 62, 65]),
    "A":      (33, [57, 61, 64, 69]),
    "Dadd9":  (38, [57, 62, 64, 65, 69]),
}

# Each track: voice, mix bus, level (dB), pan, send levels, side-chain depth
# from the kick, step mode, gate (fraction of the written length), and the
# voice's parameters. The "accent" bus skips the mix's 4.3 kHz dip.
TRACKS = {
    "kick":  dict(voice="kick", mode="hit", gain=-5.0,
                  p=dict(f_start=150.0, f_end=50.0, pitch_decay=0.042, decay=0.26,
                         click=0.5, drive=1.6, tone=20000.0, length=0.55)),
    "clap":  dict(voice="clap", mode="hit", gain=-3.5, pan=0.05, reverb=0.22,
                  p=dict(centre=1350.0, decay=0.11, tone=9000.0)),
    "snare": dict(voice="snare", mode="hit", gain=-12.0, reverb=0.25,
                  p=dict(body=0.7, decay=0.11, tone=2600.0)),
    "hat":   dict(voice="hat", mode="hit", gain=-13.0, pan=0.22, reverb=0.05,
                  p=dict(hp=8500.0, decay=0.032)),
    "ohat":  dict(voice="hat", mode="hit", gain=-18.0, pan=-0.18, reverb=0.08,
                  p=dict(hp=7500.0, decay=0.16)),
    "crash": dict(voice="crash", mode="hit", gain=-19.0, pan=-0.1, reverb=0.25,
                  p=dict(hp=5500.0, decay=1.1)),
    "impact": dict(voice="impact", mode="hit", gain=-5.0, reverb=0.3,
                   p=dict(decay=0.9)),
    "riser": dict(voice="riser", mode="hit", gain=-17.0, reverb=0.35,
                  p=dict(f_from=250.0, f_to=9000.0, root=50, tone=0.12)),
    "swell": dict(voice="swell", mode="hit", gain=-16.0, reverb=0.3,
                  p=dict(tone=2500.0)),
    "whoosh": dict(voice="riser", mode="hit", gain=-21.0, pan=0.1, reverb=0.5,
                   p=dict(f_from=180.0, f_to=3500.0, root=38, tone=0.08)),
    "bass":  dict(voice="bass", mode="root", gain=-6.0, duck=0.55, gate=0.85,
                  p=dict(attack=0.003, decay=0.14, sustain=0.55, release=0.03,
                         saw=0.7, sub=0.85, cutoff=380.0, env_amt=2.5, env_decay=0.07, q=0.9)),
    "sub":   dict(voice="bass", mode="root", gain=-8.0, duck=0.4,
                  p=dict(attack=0.08, decay=0.5, sustain=0.8, release=0.5,
                         saw=0.25, sub=1.0, cutoff=220.0, env_amt=0.5, env_decay=0.3, q=0.7)),
    "pad":   dict(voice="pad", mode="chord", gain=-11.0, reverb=0.35, duck=0.45,
                  p=dict(attack=0.7, release=1.6, voices=5, detune=14.0, width=0.85,
                         cutoff=2200.0)),
    "arp":   dict(voice="pluck", mode="arp", gain=-15.0, pan=0.2, delay=0.32, reverb=0.2,
                  duck=0.3, gate=0.5,
                  p=dict(decay=0.17, sustain=0.0, release=0.06, cutoff=550.0,
                         env_amt=3200.0, env_decay=0.07, q=1.3)),
    "stab":  dict(voice="pluck", mode="chord", gain=-12.0, pan=-0.1, delay=0.14, reverb=0.25,
                  duck=0.4, gate=0.6, transpose=12,
                  p=dict(decay=0.14, sustain=0.0, release=0.06, cutoff=700.0,
                         env_amt=2600.0, env_decay=0.05, q=1.0)),
    "lead":  dict(voice="lead", mode="note", gain=-12.0, delay=0.24, reverb=0.25, gate=0.95,
                  p=dict(attack=0.012, release=0.2, vibrato=0.0045, detune=9.0,
                         cutoff=1700.0, env_amt=0.9)),
    "bell":  dict(voice="bell", mode="note", gain=-14.0, pan=-0.25, delay=0.35, reverb=0.4,
                  p=dict(decay=0.9)),
    "acc_hat":   dict(voice="accent_hat", mode="hit", gain=-10.5, pan=0.12, bus="accent",
                      reverb=0.08, p=dict(q=2.2, noise=2.6, metal=0.22, air=0.25, decay=0.045)),
    "acc_ohat":  dict(voice="accent_hat", mode="hit", gain=-15.0, pan=-0.2, bus="accent",
                      reverb=0.1, p=dict(q=1.6, noise=2.2, metal=0.18, air=0.35, decay=0.16)),
    "acc_snare": dict(voice="accent_snare", mode="hit", gain=-9.0, bus="accent", reverb=0.2,
                      p=dict(body=0.9, crack=2.2, ring=0.06, tone_ring=0.3, decay=0.12)),
}

PATTERNS = {
    # drums
    "four":      "x . . . x . . . x . . . x . . .",
    "backbeat":  ". . . . x . . . . . . . x . . .",
    "back_fill": ". . . . x . . . . . . . x . 4 6",
    "off8":      ". . x . . . x . . . x . . . x .",
    "sixteen":   "3 2 x 2 3 2 x 2 3 2 x 2 3 2 x 4",
    "roll8":     "x . x . x . x . x . x . x . x .",
    "roll16":    "x x x x x x x x x x x x x x x x",
    "roll_up":   "x x x x x x x x x x x x x x . .",
    "ghost":     ". . . . . . . 3 . . . . . 3 . .",
    "one":       "x . . . . . . . . . . . . . . .",
    # bass
    "roll":      ". R R O . R R O . R R O . R R O",
    "drive":     ". R O R . R O R . R O F . R O R",
    "offbass":   ". . R - . . R - . . R - . . R -",
    "long":      "R - - - - - - - - - - - - - - -",
    "halves":    "R - - - - - - - R - - - - - - -",
    # harmony
    "hold":      "C - - -",
    "stabs":     ". . C . . C . . C . . C . . C .",
    "stab_one":  "C . . . . . . . . . . . . . . .",
    "chord_hit": "C - - - . . . . . . . . . . . .",
    "root_hit":  "R - - - - - - - . . . . . . . .",
    "arp8":      "0 2 4 6 7 5 4 2",
    "arp16":     "0 2 4 2 1 3 5 3 0 2 4 6 5 3 2 1",
    "arp16b":    "0 3 5 7 4 6 2 5 0 3 5 7 6 4 2 1",
    # melodies (8 steps a bar = eighth notes)
    "motif":  ("A5 - - - . . . . | . . . . F5 - E5 - | C5 - - - . . . . | . . D5 - E5 - G5 -"
               " | A5 - - - . . . . | . . . . F5 - G5 - | E5 - - - . . C5 - | D5 - - - - - - -"),
    "theme":  ("A4 - D5 - E5 F5 - E5 | D5 - - - F5 - D5 - | C5 - A4 - C5 D5 - C5 | G4 - - - E5 - D5 C5"
               " | A4 - D5 - E5 F5 - A5 | G5 - F5 - D5 - F5 - | E5 - C5 - F5 - G5 - | E5 - - - - - . ."),
    "theme_hi": ("A5 - D6 - E6 F6 - E6 | D6 - - - F6 - D6 - | C6 - A5 - C6 D6 - C6 | G5 - - - E6 - D6 C6"
                 " | A5 - D6 - E6 F6 - A6 | G6 - F6 - D6 - F6 - | E6 - C6 - F6 - G6 - | E6 - - - - - . ."),
    "lift":   ("F5 - - D5 F5 - G5 - | E5 - - C5 E5 - G5 - | A5 - G5 - E5 - C5 - | D5 - - - - - . ."
               " | F5 - - D5 F5 - A5 - | G5 - - E5 G5 - C6 - | A5 - G5 - E5 - D5 E5 | D5 - - - - - - -"),
    "breath": ("F5 - - - D5 - - - | E5 - - - G5 - - - | E5 - - - C5 - - - | D5 - - - Bb4 - - -"
               " | C#5 - E5 - . . . ."),
    "glow":   "A4 - - - . . D5 - | . . . . . . . . | C5 - - - . . A4 - | G4 - - - . . . .",
    "drift":  "D5 - - - . . . . | . . . . C5 - A4 - | F5 - - - . . . . | . . . . E5 - D5 -",
    "last":   "A5 . . . . . . .",
    # accents for the picture's switch moments (placed from the window's start)
    "acc_tick":  "x 4 7 4 x 4 7 4 x 4 7 4 x 4 7 4",
    "acc_open":  ". . x . . . x . . . x . . . x .",
    "acc_clap":  "x . . x . . x . x . . x . . x .",
    "acc_roll":  "x . x . x . x . x x x x x x x x",
}

# The arrangement, bar by bar. "chords" names one chord per bar; "play" gives
# each track a pattern or a row of pattern names cycled bar by bar ("_" =
# silent bar); "auto" ramps a track parameter (or its level in dB, "gain")
# across the section; "at" is the timeline second the section must start on.
SECTIONS = [
    dict(name="dawn", at=-1.0, bars=8,
         chords="Dm9 Dm9 Bbmaj9 Bbmaj9 Fmaj7 Fmaj7 Csus2 Csus2",
         play={"pad": "hold", "bell": "motif", "arp": "_ _ _ _ arp8"},
         auto={"pad.cutoff": (700.0, 1800.0), "arp.env_amt": (900.0, 1800.0),
               "arp.gain": (-6.0, 0.0)}),
    dict(name="stir", at=15.0, bars=4,
         chords="Dm Bb F C",
         play={"pad": "hold", "arp": "arp16", "sub": "long", "kick": "four"},
         auto={"kick.tone": (180.0, 700.0), "arp.env_amt": (1800.0, 2600.0),
               "pad.cutoff": (1800.0, 2200.0)}),
    dict(name="build", at=23.0, bars=4,
         chords="Dm Bb F C",
         play={"pad": "hold", "arp": "arp16", "bass": "offbass offbass offbass _",
               "kick": "four four four _", "clap": "_ _ backbeat _",
               "snare": "_ four roll8 roll_up", "hat": "_ _ off8 off8"},
         auto={"kick.tone": (700.0, 4000.0), "bass.cutoff": (200.0, 420.0),
               "pad.cutoff": (2200.0, 3200.0), "snare.gain": (-10.0, 0.0),
               "arp.env_amt": (2600.0, 3400.0), "bass.gain": (-4.0, -1.0),
               "pad.gain": (-2.0, 0.0)}),
    dict(name="drop", at=31.0, bars=8,
         chords="Dm Bb F C Dm Bb F C",
         play={"kick": "four", "clap": "backbeat backbeat backbeat back_fill",
               "hat": "off8", "ohat": "_ _ _ _ off8", "bass": "roll", "pad": "hold",
               "stab": "stabs", "arp": "arp16"}),
    dict(name="theme", at=47.0, bars=8,
         chords="Dm Bb F C Dm Bb F C",
         play={"kick": "four", "clap": "backbeat backbeat backbeat back_fill",
               "hat": "sixteen", "ohat": "off8", "bass": "roll", "pad": "hold",
               "lead": "theme", "arp": "arp16"},
         auto={"arp.gain": (-4.0, -4.0)}),
    dict(name="lift", at=63.0, bars=8,
         chords="Bb C Am Dm Bb C Am Dm",
         play={"kick": "four", "clap": "backbeat backbeat backbeat back_fill",
               "hat": "sixteen", "ohat": "off8", "bass": "drive", "pad": "hold",
               "lead": "lift", "arp": "arp16b", "stab": "_ _ _ _ stabs", "snare": "ghost"},
         auto={"arp.gain": (-4.0, -4.0)}),
    dict(name="breath", at=79.0, bars=5, beats=[4, 4, 4, 4, 2],
         chords="Bb C Am Gm A",
         play={"pad": "hold", "sub": "long", "lead": "breath", "arp": "arp8",
               "snare": "_ _ _ roll8 roll16", "kick": "_ _ _ four _"},
         auto={"lead.cutoff": (700.0, 1700.0), "snare.gain": (-10.0, 0.0),
               "kick.tone": (300.0, 1200.0), "pad.cutoff": (1400.0, 2600.0)}),
    dict(name="peak", at=88.0, bars=8,
         chords="Dm Bb F C Dm Bb F C",
         play={"kick": "four", "clap": "backbeat backbeat backbeat back_fill",
               "hat": "sixteen", "ohat": "off8", "bass": "roll", "pad": "hold",
               "lead": "theme", "bell": "theme_hi", "stab": "stabs", "arp": "arp16b",
               "snare": "ghost"},
         auto={"bell.gain": (-12.0, -12.0), "arp.gain": (-5.0, -5.0)}),
    dict(name="summit", at=104.0, bars=6,
         chords="Bb C Am Dm Bb C",
         play={"kick": "four", "clap": "backbeat", "hat": "sixteen", "ohat": "off8",
               "bass": "drive", "pad": "hold", "lead": "lift", "stab": "stabs",
               "arp": "arp16b"},
         auto={"arp.gain": (-5.0, -5.0)}),
    # The closing zoom: its holds and zooms from 116 s (zooms at 124.3, 134.5
    # and the final dive from 144.8 s, which lands on flat orange at
    # ZOOM_LANDS); the last chord strikes there and dies out by the end.
    dict(name="glow", at=116.0, bars=4,
         chords="Dm Bb F C",
         play={"kick": "four", "hat": "off8", "bass": "offbass", "pad": "hold",
               "arp": "arp16", "lead": "glow"},
         auto={"kick.tone": (20000.0, 3000.0), "bass.cutoff": (380.0, 260.0),
               "kick.gain": (0.0, -3.0)}),
    dict(name="drift", at=124.0, bars=4,
         chords="Dm Dm Bb Bb",
         play={"pad": "hold", "sub": "long", "arp": "arp16", "lead": "drift"},
         auto={"lead.cutoff": (1300.0, 900.0), "lead.gain": (-3.0, -6.0),
               "arp.env_amt": (2600.0, 2000.0)}),
    dict(name="fade", at=132.0, bars=6,
         chords="F F Gm Gm Bb C",
         play={"pad": "hold", "sub": "halves", "arp": "arp8", "bell": "motif"},
         auto={"pad.cutoff": (2000.0, 1200.0), "arp.env_amt": (2000.0, 1100.0),
               "sub.gain": (0.0, -3.0)}),
    # Seven beats pushed a little faster than the rest, so that the last
    # chord's downbeat is the dive's landing.
    dict(name="dive", at=144.0, bars=2, beats=[4, 3], bpm=60.0 * 7 / (ZOOM_LANDS - 144.0),
         chords="Gm A",
         play={"pad": "hold", "sub": "long", "arp": "arp16"},
         auto={"pad.cutoff": (1200.0, 2400.0), "arp.env_amt": (1100.0, 2600.0),
               "arp.gain": (-4.0, 0.0)}),
    # Every voice of the last chord is silent by PICTURE_ENDS, so that the
    # room and the echoes have the last half second to die away in.
    dict(name="end", at=ZOOM_LANDS, bars=1,
         chords="Dadd9",
         play={"pad": "chord_hit", "stab": "stab_one", "sub": "root_hit", "bell": "last",
               "impact": "one", "crash": "one"},
         auto={"pad.release": (1.2, 1.2), "pad.attack": (0.01, 0.01),
               "stab.decay": (0.6, 0.6), "stab.env_decay": (0.3, 0.3),
               "sub.release": (0.6, 0.6), "bell.decay": (0.5, 0.5),
               "impact.decay": (0.55, 0.55), "crash.decay": (0.45, 0.45)}),
]

# One-off sounds: (track, timeline second, length in seconds, velocity).
HITS = [
    ("swell", -2.68, 1.68, 0.7),       # the music's first breath, under the wipe
    ("swell", 7.0, 1.0, 0.5),          # the maker's second and third cards
    ("swell", 14.0, 1.0, 0.6),
    ("swell", 19.0, 1.0, 0.8),
    ("impact", 20.0, 0.0, 0.9),        # the emblem springs
    ("impact", 25.0, 0.0, 0.8),        # the main title
    ("crash", 25.0, 0.0, 0.5),
    ("riser", 27.0, 4.0, 1.0),         # the fly-in onto the square
    ("impact", 31.0, 0.0, 1.0),        # the strip starts: the drop
    ("crash", 31.0, 0.0, 1.0),
    ("crash", 47.0, 0.0, 0.6),
    ("crash", 63.0, 0.0, 0.7),
    ("riser", 84.0, 4.0, 1.0),
    ("impact", 88.0, 0.0, 1.0),
    ("crash", 104.0, 0.0, 0.7),
    ("impact", 116.0, 0.0, 0.9),       # the closing zoom begins
    ("crash", 116.0, 0.0, 0.9),
    ("whoosh", 124.3, 4.0, 1.0),       # the zoom's turns, landing as each one does
    ("whoosh", 134.5, 4.0, 1.0),
    ("whoosh", 144.8, ZOOM_LANDS - 144.8, 1.0),   # the final dive, up to the last chord
]

# The picture's switch moments: (start, end, kind). Accent tracks play their
# patterns from each window's start to its end, growing from vel_from to 1.
SWITCHES = [
    (49.0, 51.0, "wire"), (57.0, 60.0, "rgb"), (62.0, 64.0, "wire"),
    (69.0, 72.0, "rgb"), (88.0, 91.0, "both"), (102.0, 104.0, "wire"),
    (112.0, 116.0, "rgb"),
]
ACCENTS = {
    "wire": dict(vel_from=0.8, play={"acc_hat": "acc_tick", "acc_ohat": "acc_open"}),
    "rgb":  dict(vel_from=0.65, play={"acc_snare": "acc_clap", "acc_hat": "acc_tick"}),
    "both": dict(vel_from=0.85, play={"acc_snare": "acc_roll", "acc_hat": "acc_tick",
                                      "acc_ohat": "acc_open"}),
}

# Mix: echo and room, and the dip that keeps band 100 quiet outside the accents.
DELAY = dict(time=0.375, feedback=0.42, damping=4500.0)
REVERB = dict(length=3.5, rt60=2.3, predelay=0.025, damping=7000.0)
RESTRAINT = dict(freq=4306.6, q=2.0, gain_db=-10.0)
# The master's four levelling gains (dB) are those it measured on the mix
# before the ending was re-timed, kept so that the music up to the dive, and
# every value the picture reads from it, stays sample for sample as it was;
# the new ending moves the integrated loudness by a few hundredths of a LU.
# Remove gains_db to measure them afresh after changing the body of the mix.
MASTER = dict(lufs=-14.0, true_peak_db=-1.6,
              gains_db=(-0.6969738188571419, 0.07665124223414743,
                        0.003399448610554856, 0.00015558574790652813))
SEED = 1608
