"""The music: a small arranger and five instruments (drums, bass, pad, arpeggio, lead).

A track is a key, a tempo, a four-bar chord progression and a list of sections saying which
instruments play. The lead's melody is drawn from the track's seed: a two-bar motif of chord
tones on the strong beats and scale steps between, answered by a varied copy that comes home to
the root. Everything is placed on a sixteenth-note grid and rendered at dsp.RATE.

The game joins its tracks by five-second cross-fades, so a track must be at full strength where
another fades over it: it opens on the whole groove from its first beat, plays its last bar at
full level and ends on one struck tonic chord whose ring is the only tail (ENDING seconds).
"""

from dataclasses import dataclass, field

import numpy as np
from scipy import signal

from . import dsp
from .dsp import RATE, samples

MINOR = [0, 2, 3, 5, 7, 8, 10]
MAJOR = [0, 2, 4, 5, 7, 9, 11]

# Sixteen steps per bar; "x" strikes, "o" strikes softer.
DRUM_STYLES = {
    "backbeat": {"kick": "x.....x.x.......", "snare": "....x.......x...", "hat": "x.o.x.o.x.o.x.o.", "open": "................"},
    "four": {"kick": "x...x...x...x...", "snare": "....x.......x...", "hat": "o.x.o.x.o.x.o.x.", "open": "..x...x...x...x."},
    "drive": {"kick": "x...x...x...x.x.", "snare": "....x.......x...", "hat": "xoxoxoxoxoxoxoxo", "open": "..............x."},
}
BASS_STYLES = {
    "octave": [(0, 0, 2), (2, 12, 2), (4, 0, 2), (6, 12, 2), (8, 0, 2), (10, 12, 2), (12, 0, 2), (14, 12, 2)],
    "offbeat": [(2, 0, 2), (6, 0, 2), (10, 0, 2), (14, 12, 2)] + [(0, -12, 1), (8, -12, 1)],
    "rolling": [(s, 12 if s % 4 == 2 else 0, 1) for s in range(16)],
    "root_fifth": [(0, 0, 3), (3, 0, 1), (4, 7, 2), (6, 0, 2), (8, 0, 3), (11, 0, 1), (12, 7, 2), (14, 12, 2)],
}
ENDING = 2.0  # seconds after the last bar: the final chord's ring, then the end of the clip
RHYTHMS = [
    "x.x.x..x..x.x...x.x.x..xx...x...",
    "x..x..x.x...x.x.x..x..x.x.x.x...",
    "x.xx.x..x.x.x...x.xx.x..x..xx...",
    "x...x.x.x.x.x...x...x.x.xx.x....",
]


@dataclass
class Section:
    bars: int
    parts: set
    bright: float = 1.0  # how far the pad and arpeggio filters open, 0..1


@dataclass
class Track:
    name: str
    seed: int
    bpm: float
    tonic: int  # MIDI note of the key's root, bass octave
    scale: list
    progression: list  # scale degree of each bar's chord, repeating
    drums: str
    bass: str
    lead: str  # "saw", "square" or "pluck"
    sections: list = field(default_factory=list)

    @property
    def step(self):
        return 60.0 / self.bpm / 4.0

    @property
    def bars(self):
        return sum(s.bars for s in self.sections)


def scale_note(track, degree, octave=0):
    """MIDI note of a scale degree (any integer, wrapping into octaves) above the tonic."""
    octave += degree // 7
    return track.tonic + 12 * octave + track.scale[degree % 7]


def chord(track, bar, size=3):
    degree = track.progression[bar % len(track.progression)]
    return [degree + 2 * k for k in range(size)]


# --- Instruments --------------------------------------------------------------------------------


def _kick(rng):
    n = samples(0.45)
    body = dsp.sine(dsp.exp_ramp(n, 160.0, 45.0, 0.12), n) * dsp.decay(n, 0.45, attack=0.001)
    click = dsp.filt(dsp.noise(rng, n), "bandpass", 3500, 1.0) * dsp.decay(n, 0.012, attack=0.0002)
    return dsp.saturate(body * 1.3 + click * 0.5, 1.3)


def _snare(rng):
    n = samples(0.35)
    crack = dsp.filt(dsp.filt(dsp.noise(rng, n), "highpass", 1200), "lowpass", 9000) * dsp.decay(n, 0.22, 0.0005)
    body = dsp.sine(dsp.exp_ramp(n, 240.0, 180.0, 0.05), n) * dsp.decay(n, 0.12, 0.0005)
    return crack * 0.9 + body * 0.7


def _hat(rng, length):
    n = samples(length)
    metal = sum(dsp.pulse(f, n, 0.5, rng.random()) for f in (317.0, 421.0, 533.0, 677.0, 811.0, 947.0))
    tone = dsp.filt(dsp.filt(metal + dsp.noise(rng, n) * 2.0, "highpass", 7000), "highpass", 7000)
    return tone * dsp.decay(n, length, attack=0.0005) * 0.35


def _crash(rng):
    n = samples(2.0)
    wash = dsp.filt(dsp.noise(rng, n), "highpass", 4000) * dsp.decay(n, 2.0, attack=0.002)
    return wash * 0.5


def _tom(rng, freq):
    n = samples(0.3)
    return dsp.sine(dsp.exp_ramp(n, freq * 1.5, freq, 0.08), n) * dsp.decay(n, 0.3, 0.001)


def _bass_note(freq, length, bright):
    n = samples(length + 0.03)
    tone = dsp.saw(freq, n) * 0.7 + dsp.pulse(freq * 0.5, n, 0.5) * 0.5
    cutoff = 200.0 + (500.0 + 1400.0 * bright) * dsp.decay(n, 0.25, attack=0.0)
    tone = dsp.sweep(tone, "lowpass", cutoff, 1.1)
    return tone * dsp.adsr(n, 0.003, 0.15, 0.75, 0.03, length)


def _pad_chord(notes, length, bright, rng):
    n = samples(length + 0.4)
    tone = np.zeros(n)
    for note in notes:
        tone += dsp.supersaw(dsp.midi_hz(note), n, rng, voices=5, detune_cents=16.0)
    cutoff = 500.0 + 3500.0 * bright
    tone = dsp.sweep(tone, "lowpass", cutoff * (0.6 + 0.4 * dsp.ramp(n, [(0, 0), (length * 0.5, 1)])), 0.9)
    return tone * dsp.adsr(n, 0.15, 0.5, 0.85, 0.35, length) / len(notes)


def _pluck(freq, length, bright):
    n = samples(length + 0.05)
    tone = dsp.pulse(freq, n, 0.3) + 0.5 * dsp.saw(freq * 1.003, n)
    tone = dsp.sweep(tone, "lowpass", 400.0 + 4500.0 * bright * dsp.decay(n, 0.18, attack=0.0), 1.2)
    return tone * dsp.decay(n, 0.35, attack=0.001) * dsp.adsr(n, 0.001, 0.1, 1.0, 0.03, length)


def _lead_note(freq, previous, length, kind):
    n = samples(length + 0.12)
    t = dsp.time_axis(n)
    glide = np.exp(-t / 0.02)
    pitch = freq * (previous / freq) ** glide if previous else np.full(n, freq)
    vibrato = 1.0 + 0.006 * np.minimum(np.maximum(t - 0.18, 0.0) / 0.2, 1.0) * dsp.sine(5.5, n)
    pitch = pitch * vibrato
    if kind == "saw":
        tone = dsp.saw(pitch, n) + dsp.saw(pitch * 1.004, n, 0.5)
        tone = dsp.filt(tone, "lowpass", 3800, 0.9)
        env = dsp.adsr(n, 0.01, 0.2, 0.8, 0.1, length)
    elif kind == "square":
        tone = dsp.pulse(pitch, n, 0.5) + 0.6 * dsp.pulse(pitch * 1.003, n, 0.25, 0.3)
        tone = dsp.filt(tone, "lowpass", 3200, 0.9)
        env = dsp.adsr(n, 0.008, 0.2, 0.75, 0.1, length)
    else:
        tone = dsp.fm(pitch, n, 2.0, 2.0 * dsp.decay(n, 0.3, attack=0.0)) + 0.3 * dsp.sine(pitch * 2.0, n)
        env = dsp.decay(n, max(0.6, length * 1.5), attack=0.002) * dsp.adsr(n, 0.002, 0.2, 1.0, 0.1, length)
    return tone * env


# --- Arranging ----------------------------------------------------------------------------------


def _section_of_bar(track):
    rows = []
    for section in track.sections:
        rows += [section] * section.bars
    return rows


def _starts_section(track, bar):
    total = 0
    for section in track.sections:
        if total == bar:
            return True
        total += section.bars
    return False


def _melody(track, rng):
    """Notes of the lead for one pass of the progression: (step, length in steps, midi note)."""
    rhythm = RHYTHMS[rng.integers(len(RHYTHMS))]
    bars = len(track.progression)
    onsets = [i for i, c in enumerate(rhythm) if c == "x"]
    contour = [int(v) for v in rng.choice([-2, -1, 1, 2, 3, -3], len(onsets))]
    notes = []
    for half in range(bars // 2):
        degree = 7 + chord(track, half * 2)[rng.integers(3)]
        for k, onset in enumerate(onsets):
            step = half * 32 + onset
            ending = half == bars // 2 - 1 and k == len(onsets) - 1
            bar = step // 16
            tones = [7 + d for d in chord(track, bar)] + [14 + d for d in chord(track, bar)]
            degree += contour[k] * (1 if half % 2 == 0 else -1 if k % 3 == 0 else 1)
            degree = int(np.clip(degree, 4, 16))
            if onset % 8 == 0 or ending:
                degree = min(tones, key=lambda d: abs(d - degree))
            if ending:
                degree = 7 + track.progression[bar % len(track.progression)]
            notes.append([step, 0, scale_note(track, degree, 1)])
    for k, note in enumerate(notes):
        following = notes[k + 1][0] if k + 1 < len(notes) else bars * 16
        note[1] = max(1, min(following - note[0], 6))
    return notes


def _render_drums(track, rng, dry, send):
    kit = {"kick": _kick(rng), "snare": _snare(rng), "hat": _hat(rng, 0.05), "open": _hat(rng, 0.3)}
    crash, toms = _crash(rng), [_tom(rng, f) for f in (180.0, 140.0, 110.0, 85.0)]
    pattern = DRUM_STYLES[track.drums]
    rows = _section_of_bar(track)
    kicks = []
    for bar, section in enumerate(rows):
        if "drums" not in section.parts and "hats" not in section.parts:
            continue
        bar_start = bar * 16
        last_of_section = bar + 1 == len(rows) or rows[bar + 1] is not section
        for piece, spread, gain in (("kick", 0.0, 0.8), ("snare", 0.0, 0.8), ("hat", 0.35, 0.75), ("open", -0.3, 0.5)):
            if piece in ("kick", "snare") and "drums" not in section.parts:
                continue
            for s, mark in enumerate(pattern[piece]):
                if mark == "." or (last_of_section and s >= 12 and piece == "snare" and "drums" in section.parts):
                    continue
                level = gain * (1.0 if mark == "x" else 0.6) * rng.uniform(0.9, 1.0)
                at = samples((bar_start + s) * track.step)
                dsp.place(dry, dsp.pan(kit[piece] * level, spread), at)
                if piece == "snare":
                    dsp.place(send, dsp.pan(kit[piece] * level * 0.8, 0.0), at)
                if piece == "kick":
                    kicks.append(at)
        if last_of_section and "drums" in section.parts:
            for k, s in enumerate(range(12, 16)):
                at = samples((bar_start + s) * track.step)
                dsp.place(dry, dsp.pan(toms[k] * 0.8, 0.5 - k / 3.0), at)
                dsp.place(dry, dsp.pan(kit["snare"] * 0.4, 0.0), at + samples(track.step / 2))
        if _starts_section(track, bar) and "drums" in section.parts:
            dsp.place(dry, dsp.pan(crash, 0.2), samples(bar_start * track.step))
            dsp.place(send, dsp.pan(crash * 0.5, 0.2), samples(bar_start * track.step))
    return kicks


def _pump(kicks, n):
    """The gain dip every kick leaves in the pad and bass: the genre's breathing."""
    hit = np.zeros(n)
    hit[[k for k in kicks if k < n]] = 1.0
    m = samples(0.3)
    shape = 1.0 - np.exp(-dsp.time_axis(m) / 0.08)
    dip = signal.oaconvolve(hit, 1.0 - shape)[:n]
    return 1.0 - 0.55 * np.minimum(dip, 1.0)


def _render_bass(track, dry, pump):
    bass = np.zeros(dry.shape[-1])
    rows = _section_of_bar(track)
    for bar, section in enumerate(rows):
        if "bass" not in section.parts:
            continue
        root = scale_note(track, track.progression[bar % len(track.progression)])
        for s, offset, length in BASS_STYLES[track.bass]:
            note = _bass_note(dsp.midi_hz(root + offset), length * track.step * 0.9, section.bright)
            dsp.place(bass, note, samples((bar * 16 + s) * track.step))
    dry += dsp.pan(bass * pump * 0.33, 0.0)


def _render_pad(track, rng, dry, send, pump):
    pad = np.zeros(dry.shape[-1])
    for bar, section in enumerate(_section_of_bar(track)):
        if "pad" not in section.parts:
            continue
        notes = [scale_note(track, d, 2) for d in chord(track, bar, 4)]
        tone = _pad_chord(notes, 16 * track.step, section.bright, rng)
        dsp.place(pad, tone, samples(bar * 16 * track.step))
    pad *= pump
    wide = np.stack([pad, np.roll(pad, samples(0.012))])
    dry += wide * 0.22
    send += wide * 0.18


def _render_arp(track, dry, echo):
    arp = np.zeros(dry.shape[-1])
    for bar, section in enumerate(_section_of_bar(track)):
        if "arp" not in section.parts:
            continue
        tones = chord(track, bar) + [d + 7 for d in chord(track, bar)]
        for s in range(16):
            note = scale_note(track, tones[s % len(tones)], 2)
            dsp.place(arp, _pluck(dsp.midi_hz(note), track.step * 0.8, section.bright), samples((bar * 16 + s) * track.step))
    dry += dsp.pan(arp * 0.16, -0.25)
    echo += dsp.pan(arp * 0.1, 0.0)


def _render_lead(track, rng, dry, send, echo):
    lead = np.zeros(dry.shape[-1])
    motif, answer = _melody(track, rng), _melody(track, rng)
    cycle = len(track.progression)
    previous = None
    rows = _section_of_bar(track)
    for bar0 in range(0, len(rows), cycle):
        section = rows[bar0]
        if "lead" not in section.parts:
            previous = None
            continue
        phrase = motif if (bar0 // cycle) % 2 == 0 else answer
        for step, length, note in phrase:
            freq = dsp.midi_hz(note + (12 if "high" in section.parts else 0))
            tone = _lead_note(freq, previous, length * track.step * 0.92, track.lead)
            dsp.place(lead, tone, samples((bar0 * 16 + step) * track.step))
            previous = freq
    dry += dsp.pan(lead * 0.3, 0.1)
    send += dsp.pan(lead * 0.12, 0.0)
    echo += dsp.pan(lead * 0.08, 0.0)


def _render_ending(track, rng, dry, send):
    """The downbeat after the last bar: kick, crash, bass root and the tonic chord, left to ring
    through the tail (the render's last half second lays the rest down)."""
    at = samples(track.bars * 16 * track.step)
    n = samples(ENDING)
    chord_notes = [scale_note(track, d, 2) for d in (0, 2, 4, 7)]
    pad = sum(dsp.supersaw(dsp.midi_hz(note), n, rng, voices=5, detune_cents=16.0) for note in chord_notes)
    pad = dsp.sweep(pad, "lowpass", dsp.exp_ramp(n, 4000.0, 600.0), 0.9) * dsp.decay(n, 1.5 * ENDING, attack=0.004)
    bass = dsp.saw(dsp.midi_hz(track.tonic), n) * 0.7 + dsp.pulse(dsp.midi_hz(track.tonic - 12), n, 0.5) * 0.5
    bass = dsp.filt(bass, "lowpass", 500.0, 0.9) * dsp.decay(n, 0.75 * ENDING, attack=0.003)
    pad *= 2.0 / len(chord_notes)  # a little above the bars' pad: it is the last word
    crash = _crash(rng)
    for target, piece in ((dry, dsp.pan(pad * 0.22, 0.0) + dsp.pan(bass * 0.33, 0.0)), (dry, dsp.pan(_kick(rng) * 0.8, 0.0)),
                          (dry, dsp.pan(crash, 0.2)), (send, dsp.pan(crash * 0.5, 0.2)), (send, dsp.pan(pad * 0.15, 0.0))):
        dsp.place(target, piece, at)


def render(track):
    """The whole track as (2, n) at dsp.OUT_RATE, before loudness matching."""
    rng = np.random.default_rng(track.seed)
    n = samples(track.bars * 16 * track.step + ENDING)
    dry, send, echo = np.zeros((2, n)), np.zeros((2, n)), np.zeros((2, n))
    kicks = _render_drums(track, rng, dry, send)
    pump = _pump(kicks, n)
    _render_bass(track, dry, pump)
    _render_pad(track, rng, dry, send, pump)
    _render_arp(track, dry, echo)
    # The melody draws from its own generator, so arranging the other parts never changes it.
    _render_lead(track, np.random.default_rng([track.seed, 1]), dry, send, echo)
    _render_ending(track, rng, dry, send)
    mix = dsp.downsample(dsp.saturate(dry, 1.1))
    room = dsp.convolve(dsp.downsample(send), dsp.reverb_response(rng, 2.2, dsp.OUT_RATE, 5000.0))
    delays = dsp.echo_response(track.step * 3, 0.45, 5, dsp.OUT_RATE)
    echoes = dsp.convolve(dsp.filt(dsp.downsample(echo), "lowpass", 4000.0, rate=dsp.OUT_RATE), delays)
    length = mix.shape[-1]
    out = mix + room[:, :length] * 0.35 + echoes[:, :length] * 0.5
    # The room and the echoes ring past the end; the last half second lays them down.
    return dsp.fade_edges(dsp.remove_dc(out), fade_in=0.0, fade_out=0.5, rate=dsp.OUT_RATE)


def _sections(long):
    # The intro and the outro carry the whole groove: they are what a cross-fade overlaps.
    intro = Section(4, {"drums", "bass", "pad", "arp"}, 0.6)
    verse = Section(8, {"drums", "bass", "pad"}, 0.6)
    chorus = Section(8, {"drums", "bass", "pad", "lead", "arp"}, 1.0)
    breakdown = Section(4, {"pad", "arp", "lead"}, 0.4)
    lift = Section(8, {"drums", "bass", "pad", "lead", "arp", "high"}, 1.0)
    outro = Section(4, {"drums", "bass", "pad", "arp"}, 0.8)
    if long:
        return [intro, verse, chorus, breakdown, Section(8, {"drums", "bass", "pad", "arp"}, 0.8), lift, outro]
    return [intro, verse, chorus, breakdown, lift, outro]


TRACKS = [
    Track("NeonSkyline", 101, 100.0, 45, MINOR, [0, 5, 2, 6], "backbeat", "octave", "saw", _sections(False)),
    Track("GridRunner", 202, 124.0, 40, MINOR, [0, 5, 3, 4], "four", "offbeat", "square", _sections(True)),
    Track("SunriseCircuit", 303, 110.0, 38, MAJOR, [0, 4, 5, 3], "backbeat", "root_fifth", "pluck", _sections(False)),
    Track("QuadrantChase", 404, 138.0, 43, MINOR, [0, 6, 5, 6], "drive", "rolling", "square", _sections(True)),
]
