// The spectrum for the FFT window.
