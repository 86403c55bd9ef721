import { afterEach, describe, expect, it, vi } from 'vitest';
import { addressToOpen, openLinksNatively } from '../../src/shell/link-opener';

afterEach(() => {
  document.body.replaceWith(document.createElement('body'));
});

const clicked = (html: string, selector: string) => {
  document.body.innerHTML = html;
  return document.querySelector(selector);
};

describe('address to open', () => {
  // markup, clicked element, address for the native side (null: the click takes its course)
  const cases: [string, string, string | null][] = [
    ['<a href="https://varnel.example/t" target="_blank">t</a>', 'a', 'https://varnel.example/t'],
    ['<a href="http://varnel.example/" target="_blank">t</a>', 'a', 'http://varnel.example/'],
    ['<a href="mailto:ayuda@varnel.example" target="_blank">t</a>', 'a', 'mailto:ayuda@varnel.example'],
    ['<a href="tel:8095550100" target="_blank">t</a>', 'a', 'tel:8095550100'],
    ['<a href="https://-x" target="_blank">t</a>', 'a', 'https://-x/'], // the native side refuses it
    ['<a href="https://varnel.example/" target="_blank"><svg><path></path></svg></a>', 'path', 'https://varnel.example/'],
    ['<a href="https://varnel.example/">same window</a>', 'a', null],
    ['<a href="ftp://varnel.example/" target="_blank">t</a>', 'a', null],
    ['<a href="mercavo://app/login/" target="_blank">t</a>', 'a', null],
    ['<a target="_blank">no address</a>', 'a', null],
    ['<p><span>text</span></p>', 'span', null],
  ];

  it.each(cases)('%s, click on %s → %s', (html, selector, expected) => {
    expect(addressToOpen(clicked(html, selector))).toBe(expected);
  });

  it('stops at the first anchor on the way up', () => {
    const outer = clicked('<a href="https://varnel.example/" target="_blank"><span></span></a>', 'span')!;
    const inner = document.createElement('a');
    inner.href = 'https://varnel.example/inner';
    inner.innerHTML = '<b>x</b>';
    outer.appendChild(inner);
    expect(addressToOpen(inner.firstChild as Element)).toBeNull();
  });
});

describe('link opener', () => {
  it('cancels the click it hands over and swallows a refusal', async () => {
    const open = vi.fn(() => Promise.reject(new Error('address not allowed')));
    openLinksNatively(document, open);
    // On the anchor itself: the test DOM runs a link's default action too early for inner targets.
    const link = clicked('<a href="mailto:ayuda@varnel.example" target="_blank">t</a>', 'a')!;
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    link.dispatchEvent(event);
    expect(open).toHaveBeenCalledWith('mailto:ayuda@varnel.example');
    expect(event.defaultPrevented).toBe(true);
    await expect(open.mock.results[0]!.value).rejects.toThrow('address not allowed');
  });

  it('leaves other clicks alone', () => {
    const open = vi.fn(() => Promise.resolve());
    openLinksNatively(document, open);
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    clicked('<p><span>text</span></p>', 'span')!.dispatchEvent(event);
    expect(open).not.toHaveBeenCalled();
    expect(event.defaultPrevented).toBe(false);
  });
});
