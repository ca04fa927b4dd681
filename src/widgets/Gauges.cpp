// Placeholder until the gauge lands.
