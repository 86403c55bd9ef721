import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PANEL_MOTION_MS, StepPanels } from '../../src/onboarding/StepPanels';
import type { Direction } from '../../src/onboarding/use-onboarding';

let host: HTMLElement;
let loaded: Set<number>;
// Every frame the box showed, after each render: the panel's step and phase, or "waiting".
let frames: string[];

const shownNow = () => {
  if (host.querySelector('[data-waiting]')) return 'waiting';
  const panel = host.querySelector<HTMLElement>('[data-step]');
  return panel ? `${panel.dataset.step} ${panel.className}` : 'empty';
};

function show(step: number, direction: Direction = 1) {
  act(() => {
    render(
      <StepPanels
        step={step}
        direction={direction}
        ready={(s) => loaded.has(s)}
        render={(s) => <p>panel {s}</p>}
        waiting={<p data-waiting>Cargando...</p>}
      />,
      host,
    );
  });
  frames.push(shownNow());
}

function elapse(ms: number) {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
  frames.push(shownNow());
}

beforeEach(() => {
  vi.useFakeTimers();
  host = document.createElement('div');
  document.body.append(host);
  loaded = new Set([0]);
  frames = [];
});

afterEach(() => {
  render(null, host);
  host.remove();
  vi.useRealTimers();
});

describe('StepPanels, panels whose code comes in separately', () => {
  it('slides straight from one panel to the next when the next is there: the waiting state never shows', () => {
    loaded.add(1);
    show(0);
    show(1);
    elapse(PANEL_MOTION_MS);
    expect(frames).toEqual(['0 panel-enter-forward', '0 panel-leave-forward', '1 panel-enter-forward']);
  });

  it('shows the waiting state once the old panel is out, and slides the panel in when it arrives', () => {
    show(0);
    show(1);
    elapse(PANEL_MOTION_MS);
    expect(frames.at(-1)).toBe('waiting');
    loaded.add(1);
    show(1);
    expect(frames).toEqual(['0 panel-enter-forward', '0 panel-leave-forward', 'waiting', '1 panel-enter-forward']);
  });

  it('waits for the step current by the time the old panel is out, not for one passed over', () => {
    show(0);
    show(1);
    show(2);
    elapse(PANEL_MOTION_MS);
    loaded.add(1);
    show(2);
    expect(frames.at(-1)).toBe('waiting');
    loaded.add(2);
    show(2);
    expect(frames.at(-1)).toBe('2 panel-enter-forward');
    expect(frames).not.toContain('1 panel-enter-forward');
  });

  it('a move while waiting: the waiting state stays until the new step has arrived, going back included', () => {
    loaded.add(2);
    show(0);
    show(1);
    elapse(PANEL_MOTION_MS);
    show(2, -1);
    expect(frames.slice(-2)).toEqual(['waiting', '2 panel-enter-back']);
    show(0, -1);
    elapse(PANEL_MOTION_MS);
    expect(frames.at(-1)).toBe('0 panel-enter-back');
  });

  it('starts on the waiting state when the first panel is not there yet', () => {
    loaded.clear();
    show(3);
    loaded.add(3);
    show(3);
    expect(frames).toEqual(['waiting', '3 panel-enter-forward']);
  });
});
