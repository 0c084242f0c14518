"""Every sound effect of the game, one function each, rendered mono at dsp.RATE.

Each entry of EFFECTS names the clip (its file under resources/Audio/SFX), the function and the
loudness its loudest 400 ms is brought to, measured as the game plays it (the mono clip in both
channels, which reads 3 LU more than the clip alone): interface ticks sit well below the play
sounds, the supernova above them, so that one effects volume suits them all. The play sounds
sit at about the music's loudness (-16 LUFS), so that at the first run's equal volumes an effect
stands a few LU over the music at its loudest rather than drowning it.
"""

import numpy as np

from . import dsp
from .dsp import RATE, samples


def _buffer(duration):
    return np.zeros(samples(duration))


def _chime(note, duration, brightness=1.0, ratio=2.0):
    """A bright FM chime: the modulation dies faster than the tone, so it starts glassy and
    settles to a pure ring."""
    n = samples(duration)
    freq = dsp.midi_hz(note)
    index = 2.4 * brightness * dsp.decay(n, duration * 0.35, attack=0)
    body = dsp.fm(freq, n, ratio, index) * dsp.decay(n, duration, attack=0.001)
    sparkle = dsp.sine(freq * 4.0, n) * dsp.decay(n, duration * 0.25, attack=0.001) * 0.15
    return body + sparkle


def _bell_partials(freq, duration, rng):
    """A struck bell: inharmonic partials, the high ones dying first."""
    n = samples(duration)
    partials = [(0.5, 1.0, 1.0), (1.0, 0.8, 0.9), (1.19, 0.6, 0.7), (1.56, 0.5, 0.55), (2.0, 0.45, 0.5),
                (2.51, 0.3, 0.4), (2.66, 0.25, 0.35), (3.01, 0.2, 0.3), (4.1, 0.15, 0.2)]
    out = np.zeros(n)
    for ratio, gain, life in partials:
        beat = 1.0 + 0.0015 * rng.uniform(-1, 1)
        out += gain * dsp.sine(freq * ratio * beat, n, rng.random()) * dsp.decay(n, duration * life, attack=0.0005)
    return out


def _sequence(notes, voice, duration):
    """notes: (start seconds, midi note, length seconds); voice(note, length) renders one."""
    out = _buffer(duration)
    for start, note, length in notes:
        dsp.place(out, voice(note, length), samples(start))
    return out


def _click(freq, length, noise_amount, rng):
    n = samples(length)
    tone = dsp.sine(dsp.exp_ramp(n, freq * 1.6, freq, 0.004), n) * dsp.decay(n, length, attack=0.0003)
    hit = dsp.filt(dsp.noise(rng, n), "highpass", 3000) * dsp.decay(n, length * 0.25, attack=0.0002)
    return tone + noise_amount * hit


def _whoosh(rng, duration, low, high, rising, q=1.4):
    n = samples(duration)
    t = dsp.time_axis(n) / duration
    shape = t if rising else 1.0 - t
    freq = low * (high / low) ** shape
    swell = np.sin(np.pi * np.clip(t, 0, 1)) ** 1.5
    air = dsp.sweep(dsp.noise(rng, n), "bandpass", freq, q)
    return air * swell * 3.0


def _rumble(rng, n, cutoff):
    return dsp.filt(dsp.filt(dsp.noise(rng, n), "lowpass", cutoff), "lowpass", cutoff) * 4.0


# --- Shapes, levels and the interface ------------------------------------------------------------


def level_success(variant):
    """Three rising chime figures of one family: each major, each in its own key and rhythm."""
    figures = {
        1: [(0.0, 84), (0.07, 88), (0.14, 91), (0.21, 96)],
        2: [(0.0, 86), (0.06, 90), (0.12, 93), (0.18, 98), (0.30, 102)],
        3: [(0.0, 88), (0.09, 92), (0.18, 95), (0.18, 100), (0.27, 104)],
    }

    def render(rng):
        notes = [(t, note, 1.1) for t, note in figures[variant]]
        out = _sequence(notes, lambda note, length: _chime(note, length), 1.5)
        # A soft octave-down bed so the figure has weight under the bright attack.
        root = figures[variant][0][1] - 12
        n = samples(1.5)
        out += 0.35 * dsp.sine(dsp.midi_hz(root), n) * dsp.decay(n, 1.2, attack=0.01)
        return out

    return render


def level_fail(rng):
    """A low, falling two-oscillator buzz: unmistakably a loss, not harsh."""
    n = samples(0.8)
    pitch = dsp.ramp(n, [(0.0, 82.0), (0.25, 78.0), (0.8, 58.0)])
    tone = dsp.saw(pitch, n) + dsp.pulse(pitch * 1.006, n, 0.4) * 0.7
    tone = dsp.sweep(tone, "lowpass", dsp.ramp(n, [(0.0, 1800.0), (0.8, 400.0)]), 1.2)
    return dsp.saturate(tone * 1.5, 1.5) * dsp.adsr(n, 0.01, 0.2, 0.7, 0.15, 0.6)


def shape_exit(rng):
    """The finger slipped off: a quick falling blip over a soft thud."""
    n = samples(0.4)
    blip = dsp.pulse(dsp.exp_ramp(n, 900.0, 140.0, 0.25), n, 0.3) * dsp.decay(n, 0.3, attack=0.001)
    blip = dsp.filt(blip, "lowpass", 3000)
    thud = dsp.sine(dsp.exp_ramp(n, 160.0, 50.0, 0.15), n) * dsp.decay(n, 0.35, attack=0.001)
    return 0.5 * blip + thud


def electricity(rng):
    """Power arriving at a new shape: a mains-like hum with crackling discharges."""
    duration = 1.2
    n = samples(duration)
    hum = dsp.pulse(100.0, n, 0.15) + 0.5 * dsp.saw(150.0, n)
    hum = dsp.filt(hum, "bandpass", 900, 0.8) * dsp.ramp(n, [(0, 0), (0.05, 1), (0.7, 0.8), (1.2, 0)])
    crackle = np.zeros(n)
    for _ in range(40):
        at = rng.uniform(0.0, duration - 0.06)
        length = rng.uniform(0.003, 0.02)
        m = samples(length)
        spark = dsp.noise(rng, m) * dsp.decay(m, length, attack=0)
        dsp.place(crackle, spark * rng.uniform(0.3, 1.0), samples(at))
    crackle = dsp.filt(dsp.filt(crackle, "highpass", 1500), "lowpass", 9000)
    return 1.2 * hum + crackle * 0.8


def ready_go(rng):
    """Two short beeps and a long higher one: ready, steady, go."""

    def beep(note, length):
        m = samples(length)
        freq = dsp.midi_hz(note)
        tone = dsp.pulse(freq, m, 0.5) * 0.5 + dsp.sine(freq, m)
        return dsp.filt(tone, "lowpass", 5000) * dsp.adsr(m, 0.004, 0.1, 0.8, 0.08, length - 0.08)

    return _sequence([(0.0, 81, 0.16), (0.4, 81, 0.16), (0.8, 93, 0.7)], beep, 1.6)


def game_over(rng):
    """A slow falling minor line on a dark lead, settling on a low root."""

    def voice(note, length):
        m = samples(length)
        freq = dsp.midi_hz(note) * (1.0 + 0.004 * dsp.sine(5.0, m))
        tone = dsp.saw(freq, m) + dsp.saw(freq * 1.005, m, 0.3)
        tone = dsp.sweep(tone, "lowpass", dsp.ramp(m, [(0, 2500), (length, 700)]), 0.9)
        return tone * dsp.adsr(m, 0.02, 0.3, 0.6, 0.25, length - 0.25)

    notes = [(0.0, 67, 0.45), (0.4, 63, 0.45), (0.8, 60, 0.45), (1.2, 55, 1.4)]
    return _sequence(notes, voice, 2.8)


def button_click(rng):
    return _click(1800.0, 0.06, 0.4, rng)


def typing_short(rng):
    """One key of a typewriter-like text: a dry tick, a touch of body."""
    n = samples(0.05)
    tick = dsp.filt(dsp.noise(rng, n), "bandpass", 3500, 1.5) * dsp.decay(n, 0.015, attack=0.0002)
    body = dsp.sine(420.0, n) * dsp.decay(n, 0.03, attack=0.0005) * 0.3
    return tick * 2.0 + body


def power_up(rng):
    """A sparkling upward sweep ending on a bright chord: something was gained."""
    n = samples(0.9)
    pitch = dsp.exp_ramp(n, 300.0, 1600.0, 0.35)
    sweep = dsp.pulse(pitch, n, 0.25) * dsp.ramp(n, [(0, 0), (0.02, 0.4), (0.35, 0.4), (0.5, 0)])
    sweep = dsp.filt(sweep, "lowpass", 6000)
    chord = sum(_chime(note, 0.6, 0.7, 3.0) for note in (91, 95, 98))
    out = sweep
    dsp.place(out, chord * 0.5, samples(0.3))
    return out


def freeze_timer(rng):
    """Five seconds of a clock: tick and tock, a little brighter in the last second."""
    out = _buffer(5.0)
    for k in range(10):
        freq = 2400.0 if k % 2 == 0 else 1900.0
        if k >= 8:
            freq *= 1.2
        m = samples(0.08)
        wood = dsp.filt(dsp.noise(rng, m), "bandpass", freq, 6.0) * dsp.decay(m, 0.05, attack=0.0003) * 4.0
        wood += dsp.sine(freq * 0.5, m) * dsp.decay(m, 0.03, attack=0.0003) * 0.4
        dsp.place(out, wood, samples(k * 0.5))
    return out


def freeze_bell(rng):
    return _bell_partials(1046.5, 2.6, rng)


def level_meter(rng):
    """The level meter is full: a quick upward run into a ringing double chime."""
    out = _buffer(1.3)
    run = [(0.0, 79), (0.04, 83), (0.08, 86), (0.12, 91)]
    dsp.place(out, _sequence([(t, note, 0.3) for t, note in run], lambda note, L: _chime(note, L, 0.6), 0.5) * 0.6, 0)
    for t, note in ((0.18, 95), (0.18, 98)):
        dsp.place(out, _chime(note, 1.1, 1.0, 3.0), samples(t))
    return out


def boss_level_meter(rng):
    """The boss meter is full: a heavy brass-like stab over a low hit, then a minor chime."""
    n = samples(1.5)
    stab = np.zeros(n)
    for note in (45, 52, 57, 60):
        freq = dsp.midi_hz(note)
        stab += dsp.supersaw(freq, n, rng, voices=5, detune_cents=12.0)
    env = dsp.adsr(n, 0.01, 0.25, 0.4, 0.4, 0.6)
    stab = dsp.sweep(stab, "lowpass", dsp.ramp(n, [(0, 400), (0.05, 3500), (0.6, 900), (1.5, 400)]), 1.1) * env
    hit = dsp.sine(dsp.exp_ramp(n, 120.0, 40.0, 0.2), n) * dsp.decay(n, 0.5, attack=0.001)
    out = 0.45 * stab + hit
    dsp.place(out, _chime(84, 1.0, 1.0, 3.5) * 0.35, samples(0.1))
    return out


# --- Wormholes ----------------------------------------------------------------------------------


def wormhole_alarm(rng):
    """An alert siren: three whoops, each a square tone sweeping up more than an octave, with a
    fast warble on top so it reads as a warning even under the music."""
    duration, whoop, gap = 2.0, 0.58, 0.08
    n = samples(duration)
    out = np.zeros(n)
    m = samples(whoop)
    t = dsp.time_axis(m) / whoop
    pitch = 520.0 * (1250.0 / 520.0) ** (t**0.8) * (1.0 + 0.025 * dsp.sine(14.0, m))
    tone = dsp.pulse(pitch, m, 0.5) * 0.6 + dsp.saw(pitch * 0.5, m) * 0.3
    tone = dsp.filt(dsp.filt(tone, "lowpass", 3500, 0.8), "highpass", 250)
    tone *= dsp.ramp(m, [(0, 0), (0.012, 1), (whoop - 0.06, 1), (whoop, 0)])
    for k in range(3):
        dsp.place(out, tone, samples(k * (whoop + gap)))
    return out


def wormhole_enter(rng):
    """Drawn into the tunnel: a rising rush of air over a pitch that climbs away."""
    duration = 2.4
    n = samples(duration)
    air = _whoosh(rng, duration, 250.0, 5000.0, rising=True)
    pitch = dsp.exp_ramp(n, 90.0, 900.0)
    tone = dsp.filt(dsp.saw(pitch, n) + dsp.saw(pitch * 1.01, n), "lowpass", 2500)
    tone *= dsp.ramp(n, [(0, 0), (1.6, 0.5), (duration, 0)])
    return air + 0.5 * tone


def wormhole_exit(rng):
    """Thrown out of the tunnel: a falling rush that ends in a soft pop."""
    duration = 2.0
    n = samples(duration)
    air = _whoosh(rng, duration, 200.0, 4500.0, rising=False)
    pitch = dsp.exp_ramp(n, 800.0, 70.0)
    tone = dsp.filt(dsp.saw(pitch, n), "lowpass", 2000) * dsp.ramp(n, [(0, 0), (0.3, 0.5), (duration, 0)])
    pop_n = samples(0.3)
    pop = dsp.sine(dsp.exp_ramp(pop_n, 200.0, 60.0, 0.1), pop_n) * dsp.decay(pop_n, 0.3, attack=0.001)
    out = air + 0.5 * tone
    dsp.place(out, pop, samples(duration - 0.45))
    return out


# --- The sun ------------------------------------------------------------------------------------


def sun_in_out(rng):
    """Panels sliding in and back out: a servo whine gliding up, holding, gliding down."""
    duration = 4.5
    n = samples(duration)
    pitch = dsp.ramp(n, [(0, 110), (1.2, 220), (3.0, 220), (4.3, 110)])
    motor = dsp.saw(pitch, n) + 0.6 * dsp.pulse(pitch * 2.0, n, 0.3)
    motor = dsp.filt(motor, "bandpass", 700, 0.9)
    grind = dsp.filt(dsp.noise(rng, n), "bandpass", 1800, 2.0) * (0.5 + 0.5 * dsp.sine(pitch / 4.0, n))
    env = dsp.ramp(n, [(0, 0), (0.2, 1), (1.2, 0.8), (1.4, 0.35), (3.0, 0.35), (3.2, 0.8), (4.3, 0.7), (4.5, 0)])
    return (motor + 0.5 * grind) * env


def sun_rotate(rng):
    """The sun spinning: a swirling whirr whose filter circles with the rotation."""
    duration = 4.5
    n = samples(duration)
    speed = dsp.ramp(n, [(0, 1.0), (2.5, 4.0), (4.5, 3.0)])
    swirl = 0.5 + 0.5 * dsp.sine(speed, n)
    pad = dsp.supersaw(dsp.ramp(n, [(0, 98.0), (4.5, 147.0)]), n, rng, voices=5, detune_cents=25.0)
    pad = dsp.sweep(pad, "lowpass", 400.0 + 2600.0 * swirl, 2.0)
    air = dsp.sweep(dsp.noise(rng, n), "bandpass", 1500.0 + 3000.0 * swirl, 3.0)
    return (pad * 0.7 + air * 0.8) * dsp.ramp(n, [(0, 0), (0.6, 1), (3.8, 1), (4.5, 0)])


def sun_gradient(rng):
    """The glow's colours turning: a shimmering major chord under a slowly opening filter."""
    duration = 4.5
    n = samples(duration)
    chord = sum(dsp.supersaw(dsp.midi_hz(note), n, rng, voices=5, detune_cents=14.0) for note in (62, 66, 69, 74))
    chord = dsp.sweep(chord, "lowpass", dsp.exp_ramp(n, 300.0, 5000.0, 3.5), 1.5)
    shimmer = sum(dsp.sine(dsp.midi_hz(note), n) for note in (86, 90, 93)) * (0.5 + 0.5 * dsp.sine(6.0, n))
    env = dsp.ramp(n, [(0, 0), (1.0, 1), (3.8, 1), (4.5, 0)])
    return (0.4 * chord + 0.12 * shimmer) * env


def sun_coil(rng):
    """A tesla coil: buzzing arcs whose pitch jumps as each discharge strikes."""
    duration = 4.5
    n = samples(duration)
    out = np.zeros(n)
    at = 0.0
    while at < duration - 0.1:
        length = rng.uniform(0.06, 0.35)
        m = samples(length)
        freq = rng.uniform(90.0, 260.0)
        arc = dsp.pulse(freq * (1.0 + 0.03 * dsp.noise(rng, m)), m, 0.08)
        arc *= dsp.ramp(m, [(0, 0), (0.003, 1), (length * 0.7, 0.8), (length, 0)])
        dsp.place(out, arc * rng.uniform(0.4, 1.0), samples(at))
        at += length + rng.uniform(0.0, 0.12)
    out = dsp.filt(out, "highpass", 300) + 0.3 * dsp.filt(dsp.noise(rng, n), "highpass", 5000) * np.abs(out)
    out = dsp.filt(dsp.saturate(out, 1.5), "lowpass", 9000)
    return out * dsp.ramp(n, [(0, 1), (duration - 0.3, 1), (duration, 0)])


def sun_shake(rng):
    """The sun shaking: a low rumble that trembles and rattles."""
    duration = 2.0
    n = samples(duration)
    tremble = 0.6 + 0.4 * dsp.sine(dsp.ramp(n, [(0, 7.0), (duration, 11.0)]), n)
    rumble = _rumble(rng, n, 260.0) * tremble
    rattle = dsp.filt(dsp.noise(rng, n), "bandpass", 700, 2.0) * np.maximum(dsp.sine(9.0, n), 0) ** 2
    return (rumble + rattle * 0.4) * dsp.ramp(n, [(0, 0), (0.15, 1), (1.4, 1), (duration, 0)])


def sun_fresnel(rng):
    """The glow falls away before the burst: a bright swelling tone bending down and out."""
    duration = 1.7
    n = samples(duration)
    pitch = dsp.exp_ramp(n, 880.0, 220.0)
    tone = dsp.fm(pitch, n, 1.5, dsp.ramp(n, [(0, 0.5), (duration, 3.0)]))
    shimmer = dsp.sweep(dsp.noise(rng, n), "bandpass", dsp.exp_ramp(n, 6000.0, 1500.0), 4.0)
    return (tone * 0.6 + shimmer * 0.8) * dsp.ramp(n, [(0, 0), (0.4, 1), (1.4, 1), (duration, 0)])


def sun_fresnel_short(rng):
    """One glow pulse. It restarts on each pulse frame, so it sounds at once, without a swell."""
    duration = 0.5
    n = samples(duration)
    tone = dsp.fm(660.0, n, 2.0, 1.2) * 0.5 + dsp.sine(1320.0 * (1.0 + 0.01 * dsp.sine(12.0, n)), n) * 0.3
    return tone * dsp.decay(n, 0.6, attack=0.003)


def sun_shrink(rng):
    """The sun collapsing: everything is pulled inwards and down, growing heavier."""
    duration = 4.0
    n = samples(duration)
    pitch = dsp.exp_ramp(n, 400.0, 45.0)
    body = dsp.saw(pitch, n) + dsp.saw(pitch * 0.5 * 1.004, n)
    body = dsp.sweep(body, "lowpass", dsp.exp_ramp(n, 3000.0, 200.0), 1.3)
    suck = dsp.sweep(dsp.noise(rng, n), "bandpass", dsp.exp_ramp(n, 4000.0, 300.0), 2.0)
    env = dsp.ramp(n, [(0, 0), (0.3, 0.6), (3.3, 1), (duration, 0)])
    return (0.5 * body + suck) * env


def pre_explosion(rng):
    """The build before the supernova: a riser of noise and climbing tones that stops dead."""
    duration = 2.0  # the burst follows two seconds after it starts
    n = samples(duration)
    pitch = dsp.exp_ramp(n, 110.0, 880.0)
    tones = dsp.supersaw(pitch, n, rng, voices=5, detune_cents=30.0)
    tones = dsp.sweep(tones, "lowpass", dsp.exp_ramp(n, 500.0, 8000.0), 1.0)
    air = dsp.sweep(dsp.noise(rng, n), "bandpass", dsp.exp_ramp(n, 400.0, 9000.0), 1.2)
    env = dsp.ramp(n, [(0, 0), (duration - 0.05, 1), (duration, 0)]) ** 2
    return (0.5 * tones + air) * env


def explosion(rng):
    """The supernova bursts: a deep falling impact, a blast of noise whose brightness dies away
    with it, and debris crackling ever more sparsely, all fading out on their own."""
    duration = 4.2
    n = samples(duration)
    sub = dsp.sine(dsp.exp_ramp(n, 90.0, 30.0, 1.5), n) * dsp.decay(n, 3.6, attack=0.002)
    blast = dsp.sweep(dsp.noise(rng, n), "lowpass", dsp.exp_ramp(n, 9000.0, 180.0, 3.2), 0.7)
    blast *= dsp.decay(n, 3.9, attack=0.001)
    rumble = _rumble(rng, n, 160.0) * dsp.decay(n, 4.0, attack=0.08)
    crackle = np.zeros(n)
    for _ in range(70):
        at = rng.exponential(0.6)
        if at > duration - 0.6:
            continue
        m = samples(0.02)
        grain = dsp.noise(rng, m) * dsp.decay(m, 0.02, 0) * rng.uniform(0.2, 1) * np.exp(-at / 0.8)
        dsp.place(crackle, grain, samples(at))
    crackle = dsp.filt(dsp.filt(crackle, "highpass", 1500), "lowpass", 8000)
    return dsp.saturate(sub * 1.2 + blast * 1.5 + rumble * 0.6 + crackle * 0.6, 1.2)


def post_explosion(rng):
    """The supernova fades: a long boom rolling away into a low wind."""
    duration = 6.5
    n = samples(duration)
    boom = dsp.sine(dsp.exp_ramp(n, 60.0, 30.0, 3.0), n) * dsp.decay(n, 5.0, attack=0.05)
    roll = _rumble(rng, n, 180.0) * dsp.decay(n, 6.0, attack=0.1)
    wind = dsp.sweep(dsp.noise(rng, n), "bandpass", dsp.exp_ramp(n, 800.0, 250.0), 1.5)
    wind *= dsp.ramp(n, [(0, 0), (1.0, 0.4), (duration, 0)])
    return boom + roll + wind


def panel_explosion(rng):
    """Sun panels blowing off: a crunch and a thump with a short, dull clank of metal. The metal's
    partials sit low and the higher ones die first, so nothing rings on in the treble."""
    duration = 0.9
    n = samples(duration)
    crack = dsp.filt(dsp.filt(dsp.noise(rng, n), "highpass", 700), "lowpass", 6000)
    crack *= dsp.decay(n, 0.22, attack=0.0005)
    thump = dsp.sine(dsp.exp_ramp(n, 180.0, 60.0, 0.1), n) * dsp.decay(n, 0.4, attack=0.001)
    partials = [(410.0, 1.0, 0.45), (733.0, 0.7, 0.32), (1187.0, 0.45, 0.22), (1661.0, 0.3, 0.15), (2230.0, 0.2, 0.1)]
    metal = sum(gain * dsp.sine(f, n, rng.random()) * dsp.decay(n, life, 0.0005) for f, gain, life in partials)
    return crack + thump + 0.2 * metal


# --- Fireworks ----------------------------------------------------------------------------------


def fireworks_burst(rng):
    """A firework bursting: a crack, then a tail of crackling sparks fading out."""
    duration = 1.8
    n = samples(duration)
    crack = dsp.filt(dsp.noise(rng, n), "lowpass", 4000) * dsp.decay(n, 0.3, attack=0.0005)
    boom = dsp.sine(dsp.exp_ramp(n, 110.0, 50.0, 0.2), n) * dsp.decay(n, 0.6, attack=0.001)
    sparks = np.zeros(n)
    for _ in range(120):
        at = 0.08 + rng.exponential(0.45)
        if at > duration - 0.05:
            continue
        m = samples(0.006)
        fade = np.exp(-2.0 * at)
        dsp.place(sparks, dsp.noise(rng, m) * dsp.decay(m, 0.006, 0) * fade * rng.uniform(0.3, 1), samples(at))
    sparks = dsp.filt(sparks, "highpass", 3000)
    return crack + boom * 0.8 + sparks * 1.5


def fireworks_rocket(variant):
    """A rocket climbing: a whistle rising over the hiss of its fuse; three heights and lengths."""
    start, end, duration = {1: (900.0, 2400.0, 1.1), 2: (700.0, 2000.0, 1.4), 3: (1100.0, 3000.0, 0.9)}[variant]

    def render(rng):
        n = samples(duration)
        pitch = dsp.exp_ramp(n, start, end) * (1.0 + 0.004 * dsp.sine(23.0, n))
        whistle = dsp.sine(pitch, n) * dsp.ramp(n, [(0, 0), (0.08, 0.5), (duration - 0.2, 0.6), (duration, 0)])
        hiss = dsp.filt(dsp.filt(dsp.noise(rng, n), "highpass", 2500), "lowpass", 10000)
        hiss *= dsp.ramp(n, [(0, 0), (0.02, 1), (duration, 0)]) ** 2  # the fuse burns out as it climbs
        return whistle + 0.2 * hiss

    return render


# name, renderer, target loudness of the loudest 400 ms as heard (LUFS)
EFFECTS = [
    ("LevelSuccess1", level_success(1), -17.0),
    ("LevelSuccess2", level_success(2), -17.0),
    ("LevelSuccess3", level_success(3), -17.0),
    ("LevelFail2", level_fail, -16.0),
    ("ShapeExit", shape_exit, -18.0),
    ("Electricty", electricity, -20.0),
    ("ReadyGo", ready_go, -17.0),
    ("GameOver", game_over, -16.0),
    ("ButtonClick", button_click, -27.0),
    ("PowerUp1", power_up, -17.0),
    ("Timer", freeze_timer, -27.0),
    ("Bell", freeze_bell, -17.0),
    ("LevelMeter", level_meter, -18.0),
    ("BossLevelMeter", boss_level_meter, -16.0),
    ("TypingShort", typing_short, -33.0),
    ("WormHoleAlarm", wormhole_alarm, -19.0),
    ("WormHoleEnter", wormhole_enter, -17.0),
    ("WormHoleExit", wormhole_exit, -17.0),
    ("SunInOut", sun_in_out, -18.0),
    ("SunRotate", sun_rotate, -18.0),
    ("SunGradient", sun_gradient, -18.0),
    ("SunCoil", sun_coil, -18.0),
    ("SunShake", sun_shake, -18.0),
    ("SunFresnel", sun_fresnel, -19.0),
    ("SunFresnelShort", sun_fresnel_short, -23.0),
    ("SunShrink", sun_shrink, -17.0),
    ("PreExplosion", pre_explosion, -16.0),
    ("Explosion", explosion, -13.0),
    ("PostExplosion2", post_explosion, -15.0),
    ("PanelExplosion", panel_explosion, -18.0),
    ("FireWorks", fireworks_burst, -17.0),
    ("firework_rocket_1", fireworks_rocket(1), -20.0),
    ("firework_rocket_2", fireworks_rocket(2), -20.0),
    ("firework_rocket_3", fireworks_rocket(3), -20.0),
]
