import { expect, test, type Page } from '@playwright/test';

const rootTheme = (page: Page) =>
  page.evaluate(() => ({
    classes: document.documentElement.className,
    scheme: document.documentElement.style.colorScheme,
    background: getComputedStyle(document.body).backgroundColor,
  }));

/** Without the bundle only the inline start-up script can have set the theme. */
const blockBundle = (page: Page) => page.route(/\/_app\/app-[0-9A-Za-z]+\.js$/, (route) => route.abort());

async function chooseTheme(page: Page, name: 'Claro' | 'Oscuro' | 'Sistema') {
  await page.getByRole('button', { name: 'Toggle theme' }).click();
  await page.getByRole('menuitemradio', { name }).click();
}

test.describe('theme start-up script', () => {
  const cases = [
    { stored: null, system: 'dark', theme: 'dark', background: 'rgb(10, 10, 11)' },
    { stored: null, system: 'light', theme: 'light', background: 'rgb(250, 250, 250)' },
    { stored: 'light', system: 'dark', theme: 'light', background: 'rgb(250, 250, 250)' },
    { stored: 'dark', system: 'light', theme: 'dark', background: 'rgb(10, 10, 11)' },
  ] as const;

  for (const { stored, system, theme, background } of cases) {
    test(`stored ${stored ?? 'nothing'}, system ${system}: ${theme} before any bundle code runs`, async ({
      page,
    }) => {
      await page.emulateMedia({ colorScheme: system });
      if (stored) await page.addInitScript((value) => localStorage.setItem('theme', value), stored);
      await blockBundle(page);
      await page.goto('/app-entry/');
      expect(await rootTheme(page)).toEqual({ classes: theme, scheme: theme, background });
    });
  }
});

test.describe('theme switch', () => {
  test('a theme chosen on one page holds on the next document', async ({ page }) => {
    await page.emulateMedia({ colorScheme: 'light' });
    await page.goto('/app-entry/');
    await chooseTheme(page, 'Oscuro');
    await expect(page.locator('html')).toHaveClass('dark');
    expect(await page.evaluate(() => localStorage.getItem('theme'))).toBe('dark');

    await blockBundle(page);
    await page.goto('/desktop-start/');
    expect((await rootTheme(page)).classes).toBe('dark');
  });

  test('"Sistema" follows a change of the system scheme without reload', async ({ page }) => {
    await page.emulateMedia({ colorScheme: 'light' });
    await page.goto('/app-entry/');
    await chooseTheme(page, 'Oscuro');
    await chooseTheme(page, 'Sistema');
    await expect(page.locator('html')).toHaveClass('light');
    await page.evaluate(() => ((window as unknown as { marker: number }).marker = 1));

    await page.emulateMedia({ colorScheme: 'dark' });
    await expect(page.locator('html')).toHaveClass('dark');
    await page.emulateMedia({ colorScheme: 'light' });
    await expect(page.locator('html')).toHaveClass('light');
    expect(await page.evaluate(() => (window as unknown as { marker?: number }).marker)).toBe(1);
  });

  test('a fixed choice ignores the system scheme', async ({ page }) => {
    await page.emulateMedia({ colorScheme: 'light' });
    await page.goto('/app-entry/');
    await chooseTheme(page, 'Claro');
    await page.emulateMedia({ colorScheme: 'dark' });
    // Two frames: the media change has been dispatched to every listener by then.
    const classes = await page.evaluate(
      () =>
        new Promise<string>((done) =>
          requestAnimationFrame(() =>
            requestAnimationFrame(() => done(document.documentElement.className)),
          ),
        ),
    );
    expect(classes).toBe('light');
  });

  test('a change in another document of the origin is taken up; removal goes back to system', async ({
    context,
  }) => {
    const [first, second] = [await context.newPage(), await context.newPage()];
    await first.emulateMedia({ colorScheme: 'light' });
    await second.emulateMedia({ colorScheme: 'light' });
    await first.goto('/app-entry/');
    await second.goto('/app-entry/');
    await expect(first.getByRole('button', { name: 'Toggle theme' })).toBeEnabled();

    await chooseTheme(second, 'Oscuro');
    await expect(first.locator('html')).toHaveClass('dark');

    await second.evaluate(() => localStorage.removeItem('theme'));
    await expect(first.locator('html')).toHaveClass('light');
    await expect.poll(() => first.evaluate(() => localStorage.getItem('theme'))).toBe('system');
  });
});

test('light theme: white text on a near-black card in the main area is drawn dark on light', async ({
  page,
}) => {
  await page.emulateMedia({ colorScheme: 'light' });
  await page.goto('/app-entry/');
  const colours = await page.evaluate(() => {
    const card = document.createElement('div');
    card.className = 'bg-zinc-900 text-white';
    card.textContent = 'Tarjeta';
    document.querySelector('main')!.append(card);
    const style = getComputedStyle(card);
    return { color: style.color, background: style.backgroundColor };
  });
  expect(colours).toEqual({ color: 'rgb(30, 41, 59)', background: 'rgb(255, 255, 255)' });
});
