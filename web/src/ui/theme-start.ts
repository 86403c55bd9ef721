// Entry of the inline theme start-up script every document carries (see build/start-scripts.mjs).
import { applyStartTheme } from './theme';

applyStartTheme();
